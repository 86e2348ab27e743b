#include "EditorFixture.h"
#include "GestureCounter.h"
#include "ModDragHost.h"
#include "MouseInput.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "ui/views/pages/OscPage.h"
#include "ui/widgets/FilterDisplay.h"

#include <cmath>

namespace
{
    ui::FilterDisplay* firstFilterDisplay (ui::MainView& view)
    {
        for (auto* child : view.getChildren())
            if (dynamic_cast<ui::OscPage*> (child) != nullptr)
                for (auto* pageChild : child->getChildren())
                    if (auto* display = dynamic_cast<ui::FilterDisplay*> (pageChild))
                        return display;

        return nullptr;
    }
}

using FilterDisplayTest = EditorFixture;

TEST_F (FilterDisplayTest, ADragSetsCutoffAndResonanceAsOneGestureAndOneUndoStep)
{
    openEditorOnDesktop();
    auto* display = firstFilterDisplay (mainView());
    ASSERT_NE (display, nullptr);

    auto* cutoff = processor->apvts.getParameter ("flt_cutoff");
    auto* resonance = processor->apvts.getParameter ("flt_reso");
    const auto cutoffBefore = cutoff->getValue(), resonanceBefore = resonance->getValue();
    GestureCounter cutoffGestures (*cutoff), resonanceGestures (*resonance);

    const auto origin = (display->getScreenPosition() - editor->getScreenPosition()).toFloat();
    const juce::Point<float> pressAt (30.0f, 40.0f), releaseAt (110.0f, 70.0f);
    PeerMouse mouse (*editor);
    mouse.press (origin + pressAt);
    EXPECT_TRUE (display->isDragging());

    // The press alone moves the handle to the pointer.
    const auto pressed = ui::handleForPointer (display->getWidth(), display->getHeight(), pressAt.x, pressAt.y, {});
    EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValue()), pressed.cutoffHz, pressed.cutoffHz * 1.0e-3f);
    EXPECT_NEAR (resonance->convertFrom0to1 (resonance->getValue()), pressed.resonance, 1.0e-4f);

    // Between the steps the tree records and the main view's tick runs, as under a hand.
    ASSERT_TRUE (waitForTheTreeAndTheTick ("flt_cutoff"));
    mouse.dragBy ({ 40.0f, 10.0f });
    ASSERT_TRUE (waitForTheTreeAndTheTick ("flt_cutoff"));
    mouse.dragBy (releaseAt - pressAt - juce::Point<float> (40.0f, 10.0f));
    mouse.release();
    EXPECT_FALSE (display->isDragging());

    const auto released = ui::handleForPointer (display->getWidth(), display->getHeight(), releaseAt.x, releaseAt.y, {});
    EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValue()), released.cutoffHz, released.cutoffHz * 1.0e-3f);
    EXPECT_NEAR (resonance->convertFrom0to1 (resonance->getValue()), released.resonance, 1.0e-4f);
    EXPECT_EQ (cutoffGestures.begins, 1);
    EXPECT_EQ (cutoffGestures.ends, 1);
    EXPECT_EQ (resonanceGestures.begins, 1);
    EXPECT_EQ (resonanceGestures.ends, 1);

    auto& history = processor->undoManager;
    EXPECT_EQ (undoStepsAfterTheTick(), 1);
    history.undo();
    EXPECT_FLOAT_EQ (cutoff->getValue(), cutoffBefore);
    EXPECT_FLOAT_EQ (resonance->getValue(), resonanceBefore);
    EXPECT_FALSE (history.canUndo());
}

TEST_F (FilterDisplayTest, RepaintsOnlyWhenOneOfItsFiltersParametersOrTheSampleRateChanges)
{
    ui::FilterDisplay display (*processor, 0);
    display.setSize (196, 120);
    showOnDesktop (display);   // its tick runs only while it shows
    auto& repaints = RepaintCounter::install (display);

    // Each count is read after two more of the display's ticks: the first to see the change,
    // the second to show it repaints no more than once for it.
    pumpMessagesUntil ([&] { return repaints.count > 0; });
    EXPECT_EQ (repaints.count, 1) << "the first tick paints";
    ASSERT_TRUE (waitForTicks (33, 2));
    EXPECT_EQ (repaints.count, 1);

    struct Case { const char* id; float plain; int expectRepaints; };
    const Case cases[] = {
        { "flt_drive", 0.5f, 2 },
        { "flt_keytrack", 0.3f, 3 },
        { "flt2_cutoff", 300.0f, 3 },   // the other filter's
        { "flt_routing", 1.0f, 3 },
        { "flt_type", 6.0f, 4 },
        { "mod3_amt", 0.4f, 4 },        // a slot with no source routes nothing
        { "mod3_src", 5.0f, 4 },        // nor one whose destination is another parameter
        { "mod3_dst", destinationPositionOf ("flt_cutoff"), 5 },
    };

    for (const auto& c : cases)
    {
        setPlain (*processor, c.id, c.plain);
        ASSERT_TRUE (waitForTicks (33, 2));
        EXPECT_EQ (repaints.count, c.expectRepaints) << c.id;
    }

    // The curve is the filter's at the rate the processor runs at.
    processor->setPlayConfigDetails (0, 2, 96000.0, 512);
    ASSERT_TRUE (waitForTicks (33, 2));
    EXPECT_EQ (repaints.count, 6) << "a new sample rate";
}

TEST_F (FilterDisplayTest, AFilterThatIsOffDrawsAFlatDimLineAndNoHandle)
{
    // Filter 1 is on at its defaults (20 kHz, resonance 0.1), filter 2 off.
    ui::FilterDisplay first (*processor, 0), second (*processor, 1);
    first.setSize (196, 120);    // plot 180 x 100; 0 dB at y 50; the handle at (188, 93.6)
    second.setSize (196, 120);
    setPlain (*processor, "flt2_cutoff", 20000.0f);
    setPlain (*processor, "flt2_type", 2.0f);   // a high-pass that would dip far below 0 dB if drawn

    PixelProbe on (paintToImage (first));
    on.expectThat (188, 93, [] (juce::Colour c) { return c.getRed() > 0xB0 && c.getGreen() > 0xE0; }, "the handle's bright centre");
    on.expectThat (98, 50, [] (juce::Colour c) { return c.getGreen() > 0xC0 && c.getRed() < c.getGreen() / 2; }, "the cyan curve at 0 dB");

    PixelProbe off (paintToImage (second));
    off.expectThat (188, 93, [] (juce::Colour c) { return c.getGreen() < 0x40; }, "no handle");
    for (int x : { 20, 98, 180 })
        off.expectThat (x, 50, [] (juce::Colour c) { return c.getRed() > 0x30 && c.getRed() * 2 > c.getGreen(); }, "the dim flat line");
    off.expectThat (98, 80, [] (juce::Colour c) { return c.getRed() < 0x30; }, "a faint fill under the line");
}

TEST_F (FilterDisplayTest, ABandShowsHowFarTheRoutingsMoveTheCutoffOfAFilterThatIsOn)
{
    ui::FilterDisplay first (*processor, 0), second (*processor, 1);
    first.setSize (196, 120);    // plot 180 wide: 1 kHz at x 109.9
    second.setSize (196, 120);
    for (const char* id : { "flt_cutoff", "flt2_cutoff" })
        setPlain (*processor, id, 1000.0f);

    const auto before = paintToImage (first), secondBefore = paintToImage (second);
    routeTo (*processor, 0, (int) tvl::ModSource::lfo1, "flt_cutoff", -0.15f);
    routeTo (*processor, 1, (int) tvl::ModSource::macro1, "flt_cutoff", -0.1f);   // summed: 1 kHz down to 68 Hz, x 39.9
    routeTo (*processor, 2, (int) tvl::ModSource::lfo2, "flt2_cutoff", 0.5f);
    const auto after = paintToImage (first), secondAfter = paintToImage (second);

    // Above the curve, in the top corner of the plot: magenta at alpha 0x1F over the dark frame
    // inside the band, nothing added outside it.
    const auto redAdded = [] (const juce::Image& from, const juce::Image& to, int x) { return to.getPixelAt (x, 14).getRed() - from.getPixelAt (x, 14).getRed(); };
    EXPECT_GT (redAdded (before, after, 70), 20) << "inside the band";
    EXPECT_GT (redAdded (before, after, 105), 20) << "inside the band";
    EXPECT_EQ (redAdded (before, after, 32), 0) << "below the band's lowest frequency";
    EXPECT_EQ (redAdded (before, after, 120), 0) << "above the cutoff";

    // Filter 2 is off: its routing draws no band.
    EXPECT_EQ (redAdded (secondBefore, secondAfter, 130), 0);
}

TEST_F (FilterDisplayTest, ATinyDisplayPaintsAndDragsWithoutANonFiniteValue)
{
    auto* cutoff = processor->apvts.getRawParameterValue ("flt_cutoff");
    auto* resonance = processor->apvts.getRawParameterValue ("flt_reso");
    ui::FilterDisplay display (*processor, 0);
    juce::Image image (juce::Image::ARGB, 64, 64, true);

    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (10, 10), juce::Point<int> (16, 20),
                              juce::Point<int> (16, 80), juce::Point<int> (80, 20), juce::Point<int> (60, 36) })
    {
        SCOPED_TRACE (size.toString());
        display.setSize (size.x, size.y);
        juce::Graphics g (image);
        display.paint (g);

        for (const auto& at : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (8.0f, 18.0f), juce::Point<float> (40.0f, 30.0f) })
        {
            display.mouseDown (mouseEventOn (display, at));
            display.mouseDrag (mouseEventOn (display, at * 2.0f));
            display.mouseUp (mouseEventOn (display, at * 2.0f));
            ASSERT_TRUE (std::isfinite (cutoff->load()) && std::isfinite (resonance->load())) << at.toString();
        }
    }
}
