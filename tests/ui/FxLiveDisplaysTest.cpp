/*
 * Tests the small live displays on the effect cards by painting them to an image or reading the
 * view structs they draw from, with no editor open. The make functions turn raw state into a
 * clamped view, the paint functions draw a view, and the region functions give the area a timer
 * repaints. These must agree: a pixel drawn outside the region would stay behind after the next
 * repaint.
 */
#include "PaintProbe.h"

#include "tests/support/EditorFeedTestAccess.h"
#include "ui/views/pages/DistortionDisplay.h"
#include "ui/views/pages/FractureSteps.h"
#include "ui/views/pages/FxCardLayout.h"
#include "ui/views/pages/ResonatorNotes.h"
#include "ui/widgets/Palette.h"

#include <functional>

namespace
{
    /** The smallest rectangle holding every pixel that painter touches on a transparent image. */
    juce::Rectangle<int> touchedPixels (const std::function<void (juce::Graphics&)>& painter)
    {
        // The image is larger than the test cards on every side, so a stroke that strays past a
        // card is recorded here and not cut off by the image's edge. An empty result means nothing
        // was drawn.
        const auto image = paintToImage (420, 240, 1.0f, painter);
        juce::Rectangle<int> touched;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    touched = touched.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : touched.getUnion ({ x, y, 1, 1 });

        return touched;
    }
}

TEST (FxLiveDisplays, EveryDisplayDrawsOnlyInsideTheRegionItsTimerRepaints)
{
    // A stale pixel is one a display drew that its next repaint does not cover.
    const juce::Rectangle<int> card { 50, 60, 314, 124 }, lowCard { 50, 60, 314, 46 }, narrowCard { 50, 60, 56, 124 };
    struct Case { const char* name; std::function<void (juce::Graphics&)> paint; juce::Rectangle<int> region; };
    std::vector<Case> cases;

    // Both cards, six modes and the two ends of the drive give 24 cases, numbered 0 to 23. The
    // fracture adds 12, up to 35, and the resonator takes 36 and 37.
    for (const auto& area : { card, lowCard })
        for (int mode = 0; mode < 6; ++mode)
            for (const float drive : { 0.0f, 1.0f })
            {
                const auto box = ui::fxDisplayBox (area);
                const ui::DistortionView view { true, mode, drive, 255 };
                // The lambda runs only in the last loop, after box and view are gone, so it must
                // capture them by value.
                cases.push_back ({ "distortion", [=] (juce::Graphics& g) { ui::paintDistortionDisplay (g, box.toFloat(), view); },
                                   ui::distortionDisplayRegion (box) });
            }

    for (const auto& area : { card, narrowCard })
        for (const int step : { 0, 7, 15 })
            for (const bool repeating : { false, true })
            {
                const ui::FractureView view { true, step, repeating };
                cases.push_back ({ "fracture", [=] (juce::Graphics& g) { ui::paintFractureSteps (g, area, view); },
                                   ui::fractureStepsRegion (area) });
            }

    // The count may exceed the notes listed: five held with four named makes the display draw its
    // fullest state.
    const ui::ResonatorView chord { true, 5, { 60, 64, 67, 71 } }, silence { true, 0, {} };
    for (const auto& view : { chord, silence })
    {
        const auto box = ui::fxDisplayBox (card);
        cases.push_back ({ "resonator", [=] (juce::Graphics& g) { ui::paintResonatorNotes (g, box.toFloat(), view); },
                           ui::resonatorNotesRegion (box) });
    }

    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE (juce::String (cases[i].name) + " case " + juce::String (i));
        const auto touched = touchedPixels (cases[i].paint);
        EXPECT_FALSE (touched.isEmpty());
        EXPECT_TRUE (cases[i].region.contains (touched)) << touched.toString() << " outside " << cases[i].region.toString();
    }
}

TEST (FxLiveDisplays, FractureLightsItsStepCyanOrMagentaAndStaysDimWhileOff)
{
    const juce::Rectangle<int> card { 50, 60, 314, 124 };
    const auto isCyan = [] (juce::Colour c) { return c.getAlpha() > 40 && c.getBlue() > 2 * c.getRed(); };
    const auto isMagenta = [] (juce::Colour c) { return c.getAlpha() > 40 && c.getRed() > 2 * c.getGreen(); };
    const auto isEmpty = [] (juce::Colour c) { return c.getAlpha() == 0; };

    // Four pixels right of the step's centre: past the dot, inside both halos.
    struct Case { const char* name; ui::FractureView view; std::function<bool (juce::Colour)> halo; };
    // Every case is probed at step 5. For the two clamped steps an empty pixel there is right,
    // because the light has moved to step 0 or 15. The case that is off still passes repeat as
    // true, so the power switch must win.
    const Case cases[] = {
        { "on",                      ui::makeFractureView (1.0f, 5, false),  isCyan },
        { "repeating",               ui::makeFractureView (1.0f, 5, true),   isMagenta },
        { "off, engine says repeat", ui::makeFractureView (0.0f, 5, true),   isEmpty },
        { "step clamped up to 0",    ui::makeFractureView (1.0f, -7, true),  isEmpty },
        { "step clamped down to 15", ui::makeFractureView (1.0f, 99, false), isEmpty },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = paintToImage (420, 240, 1.0f, [&] (juce::Graphics& g) { ui::paintFractureSteps (g, card, c.view); });
        const auto probe = ui::fractureStepCentre (card, 5).translated (4.0f, 0.0f).toInt();
        PixelProbe (image).expectThat (probe.x, probe.y, c.halo, "the halo's colour");
    }

    // An empty step 5 doesn't say where the light went, so the clamped step is read directly.
    EXPECT_EQ (ui::makeFractureView (1.0f, -7, true).step, 0);
    EXPECT_EQ (ui::makeFractureView (1.0f, 99, false).step, 15);
}

TEST (FxLiveDisplays, TheResonatorNamesTheNewestFourHeldNotesClamped)
{
    struct Case { const char* name; std::vector<int> held; int count; int expectCount; std::vector<juce::String> names; };
    // Count and names are limited separately: five held notes keep a count of 5 but show four
    // names. Note 300 is clamped to 127, which is G9 as 127 = 10 * 12 + 7 and octaves start at -1;
    // -20 becomes 0, C-1.
    const Case cases[] = {
        { "nothing held",   { 60 },                             0,  0, {} },
        { "middle C",       { 60 },                             1,  1, { "C4" } },
        { "five held",      { 72, 67, 64, 61, 48 },             5,  5, { "C5", "G4", "E4", "C#4" } },
        { "count too high", { 1, 2, 3, 4, 5, 6, 7, 8 },         40, 8, { "C#-1", "D-1", "D#-1", "E-1" } },
        { "count negative", { 60 },                             -3, 0, {} },
        { "wild notes",     { 300, -20 },                       2,  2, { "G9", "C-1" } },
    };

    const tvl::Engine engine;
    EditorFeed feed (engine);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HeldNotes held;
        std::copy (c.held.begin(), c.held.end(), held.notes.begin());
        // Set apart from the copied notes so that the two can disagree, as with 40 claimed for
        // eight notes or -3 for one.
        held.count = c.count;
        EditorFeedTestAccess::setHeldNotes (feed, held);

        const auto view = ui::makeResonatorView (1.0f, feed.heldNotes());
        EXPECT_EQ (view.count, c.expectCount);

        std::vector<juce::String> names;
        // Stops at the smaller limit, so a count above the shown maximum never reads past the
        // notes the view keeps.
        for (int i = 0; i < std::min (view.count, ui::kMaxShownNotes); ++i)
            names.push_back (ui::resonatorNoteName (view.notes[(size_t) i]));
        EXPECT_EQ (names, c.names);
    }
}
