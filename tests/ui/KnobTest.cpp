/*
 * Checks ui::Knob in two settings. KnobMouseTest opens the whole editor and works the main view's
 * Master and Glide knobs with a simulated mouse, for drags, resets, the menu click and hovering.
 * KnobTest builds knobs alone on the processor's parameter tree and checks layout, labels,
 * routings, repainting and the modulation arc. In the second group nothing ticks, so a routing
 * written with route reaches a knob only when the test calls refreshModulation, which also passes
 * the live offset and the source to highlight.
 */
#include "EditorFixture.h"
#include "GestureCounter.h"
#include "MouseInput.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "engine/ModSource.h"
#include "params/ModDestinations.h"

namespace
{
    /** Routes source to the parameter named target in modulation slot slot. */
    void route (TonvaleProcessor& processor, int slot, int source, const char* target, float amount)
    {
        // The dst parameter holds a position in the destination list, not a parameter index.
        // Position 0 means no destination, so the search starts at the second entry, while the
        // distance is still counted from the first. The target has to be in the list: otherwise
        // the search yields the list's size, which is no valid position.
        const auto& destinations = tvl::modDestinations();
        const auto position = std::find (destinations.begin() + 1, destinations.end(), tvl::findParam (target)) - destinations.begin();
        const auto prefix = "mod" + juce::String (slot + 1) + "_";
        setPlain (processor, prefix + "src", (float) source);
        setPlain (processor, prefix + "dst", (float) position);
        setPlain (processor, prefix + "amt", amount);
    }

    constexpr int cutoff = tvl::kFilterBase + tvl::FilterParam::cutoff;
}

/** The main view's own Master and Glide knobs, on the desktop so a real mouse reaches them. */
class KnobMouseTest : public EditorFixture
{
protected:
    // The base class has to set up first, as the editor is opened on its processor. The two knob
    // pointers belong to the main view and are good only while the editor is open.
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditorOnDesktop();
        const auto& knobs = mainView().getAllKnobs();   // the pages' knobs, then Master and Glide
        master = knobs[knobs.size() - 2];
        glide = knobs.back();
    }

    /** The centre of knob's dial in window coordinates. */
    static juce::Point<float> centreOf (ui::Knob& knob)
    {
        // Measured on the slider and not on the whole knob, whose centre lies lower because of the
        // text strip. The window's screen position is subtracted because PeerMouse works in window
        // coordinates.
        return knob.getSlider().getScreenBounds().getCentre().toFloat()
             - knob.getTopLevelComponent()->getScreenPosition().toFloat();
    }

    ui::Knob* master = nullptr;
    ui::Knob* glide = nullptr;
};

TEST_F (KnobMouseTest, ADragIsOneGestureAndOneUndoStepAt220PixelsForTheWholeRange)
{
    auto* parameter = processor->apvts.getParameter ("glide");
    // A normalised value, from 0 to 1. The drag adds half the range, so the start has to be in the
    // lower half for the end not to be clamped.
    const auto before = parameter->getValue();
    GestureCounter gestures (*parameter);
    // The editor may already have left undo steps, so the test counts the difference and not the
    // total.
    const auto stepsBefore = processor->undoManager.getUndoDescriptions().size();

    // Between moves the tree records and the main view's tick runs, as it would under a hand.
    PeerMouse mouse (*editor);
    mouse.press (centreOf (*glide));
    for (int move = 0; move < 5; ++move)
    {
        mouse.dragBy ({ 22.0f, 0.0f });   // 110 pixels to the right in all: half the travel
        ASSERT_TRUE (waitForTheTreeAndTheTick ("glide"));
    }
    mouse.release();

    EXPECT_NEAR (parameter->getValue() - before, 0.5f, 0.01f);   // a pixel's worth of slack
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (undoStepsAfterTheTick(), stepsBefore + 1);

    processor->undoManager.undo();
    EXPECT_FLOAT_EQ (parameter->getValue(), before);
}

TEST_F (KnobMouseTest, DoubleClickOrAltClickReturnsToTheDefault)
{
    struct Case { const char* name; bool doubleClick; const char* id; float moved; float defaultValue; };
    const Case cases[] = {
        { "double-click on Glide", true,  "glide",  1.5f, 0.0f },
        { "Alt-click on Master",   false, "master", 3.0f, -6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* knob = juce::String (c.id) == "glide" ? glide : master;
        auto* value = processor->apvts.getRawParameterValue (c.id);
        // The moved value differs from the default, so a click that does nothing fails the check.
        setPlain (*processor, c.id, c.moved);

        // The cases press different knobs, so no press joins the last case's into a double-click.
        PeerMouse mouse (*editor);
        if (c.doubleClick)
        {
            mouse.click (centreOf (*knob));
            mouse.click (centreOf (*knob));
        }
        else
            mouse.click (centreOf (*knob), Press::AltLeft);

        EXPECT_NEAR (value->load(), c.defaultValue, 1.0e-4f);
    }
}

TEST_F (KnobMouseTest, AMenuClickOpensTheMenuAndNeitherMovesTheValueNorStartsAGesture)
{
    auto* parameter = processor->apvts.getParameter ("master");
    GestureCounter gestures (*parameter);
    const auto before = parameter->getValue();

    for (auto press : { Press::Right, Press::ControlLeft })
    {
        SCOPED_TRACE (press == Press::Right ? "right button" : "Control with the left button");
        PeerMouse mouse (*editor);
        mouse.press (centreOf (*master), press);
        // Movement with the button still down would turn an ordinary press into a value drag. Here
        // it must change nothing, in either direction.
        mouse.dragBy ({ 0.0f, -80.0f });
        mouse.dragBy ({ 60.0f, 0.0f });
        mouse.release();
        // The menu opens through the message loop, so pending messages are handled before the test
        // looks for it.
        dispatchPendingMessages();

        EXPECT_EQ (parameter->getValue(), before);
        EXPECT_EQ (gestures.begins, 0);
        // The menu's contents are tested through its builder; here only that it opened.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        dispatchPendingMessages();
    }
}

TEST_F (KnobMouseTest, HoverShowsTheValueInCyanAndLeavingShowsTheLabel)
{
    // getBounds returns a copy, so cutting the strip from it does not resize the knob. The bounds
    // are relative to the knob's parent, and the strip is cut from a picture of the main view.
    const auto strip = master->getBounds().removeFromBottom (16);
    const auto cyanPixelsInStrip = [&]
    {
        const auto image = paintToImage (mainView()).getClippedImage (strip);
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getGreen() > 180 && c.getRed() < 80)
                    ++n;
        return n;
    };

    PeerMouse mouse (*editor);
    const juce::Point<float> away { 600.0f, 500.0f };

    // The order matters: the last step returns to where the first began, to show that the hover
    // state goes off again and does not merely start off.
    struct Step { const char* name; juce::Point<float> at; bool hot; };
    for (const auto& step : { Step { "away", away, false },
                              Step { "over the dial", centreOf (*master), true },
                              Step { "over the strip", strip.getCentre().toFloat(), true },
                              Step { "away again", away, false } })
    {
        SCOPED_TRACE (step.name);
        mouse.moveTo (step.at);
        EXPECT_EQ (master->isHot(), step.hot);
        // The slider carries the state as a property as well, and it has to agree with isHot.
        EXPECT_EQ ((int) master->getSlider().getProperties()["hot"], step.hot ? 1 : 0);
        if (step.hot)
            EXPECT_GT (cyanPixelsInStrip(), 10);
        else
            EXPECT_EQ (cyanPixelsInStrip(), 0);
    }
}

/** Knobs built alone on the processor's tree. */
using KnobTest = EditorFixture;

TEST_F (KnobTest, LaysOutTheDialAboveTheStrip)
{
    // The strip takes 16 pixels of height, and the dial is the largest square that fits in the
    // rest, centred there. At 68 x 62 this is 46 wide with (68 - 46) / 2 = 11 on the left; at 40 x
    // 80 the width limits it to 40, with (64 - 40) / 2 = 12 above. At 30 x 10 no height is left,
    // so the dial is empty and not negative.
    struct Case { int w, h; juce::Rectangle<int> dial; };
    const Case cases[] = {
        { 40, 56, { 0, 0, 40, 40 } },
        { 62, 62, { 8, 0, 46, 46 } },
        { 68, 62, { 11, 0, 46, 46 } },
        { 40, 80, { 0, 12, 40, 40 } },
        { 30, 10, { 15, 0, 0, 0 } },
    };

    ui::Knob knob (processor->apvts, cutoff, {});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        knob.setSize (c.w, c.h);
        EXPECT_EQ (knob.getSlider().getBounds(), c.dial);
    }
}

TEST_F (KnobTest, TakesTheDisplayNameWhenItsLabelIsEmptyAndIsBipolarOnlyAcrossZero)
{
    // A dial is bipolar when its range has values on both sides of zero. Glide starts at zero and
    // Cutoff above it, so neither counts.
    struct Case { const char* id; const char* label; const char* shown; bool bipolar; };
    const Case cases[] = {
        { "master",      "Master", "Master",        true },
        { "glide",       "",       "Glide",         false },
        { "osc_a_pan",   "",       "Osc A Pan",     true },
        { "osc_a_level", "Level",  "Level",         false },
        { "fsh_shift",   "",       "Freq Shift",    true },
        { "flt_cutoff",  "",       "Cutoff",        false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ui::Knob knob (processor->apvts, tvl::findParam (c.id), c.label);
        EXPECT_EQ (knob.label, c.shown);
        EXPECT_EQ ((bool) knob.getSlider().getProperties()["bipolar"], c.bipolar);
    }
}

TEST_F (KnobTest, FindsTheRoutingsToItsParameterAndNamesThemInItsTooltip)
{
    route (*processor, 3, (int) tvl::ModSource::lfo1, "flt_cutoff", 0.3f);
    route (*processor, 5, (int) tvl::ModSource::none, "flt_cutoff", 0.9f);   // no source: ignored
    route (*processor, 7, (int) tvl::ModSource::env2, "flt_cutoff", -0.5f);
    route (*processor, 9, (int) tvl::ModSource::lfo2, "flt_reso", 0.4f);

    // Building the knob does not scan the slots: although two routings already exist, it shows the
    // general hint and no badge until the first refreshModulation.
    ui::Knob knob (processor->apvts, cutoff, {});
    knob.setSize (62, 62);
    EXPECT_EQ (knob.getTooltip(), "Drag an LFO, envelope or macro here to modulate. Right-click for options.");
    EXPECT_FALSE (knob.getBadge().isVisible());

    knob.refreshModulation (0.25f, 0);

    // Routings are listed in slot order. Slot 5 is left out for having no source and slot 9 for
    // having another destination.
    ASSERT_EQ (knob.getMods().size(), 2u);
    EXPECT_EQ (knob.getMods()[0].slot, 3);
    EXPECT_EQ (knob.getMods()[0].source, (int) tvl::ModSource::lfo1);
    EXPECT_FLOAT_EQ (knob.getMods()[0].amount, 0.3f);
    EXPECT_EQ (knob.getMods()[1].slot, 7);
    EXPECT_EQ (knob.getMods()[1].source, (int) tvl::ModSource::env2);
    EXPECT_FLOAT_EQ (knob.getLiveDepth(), 0.25f);

    const juce::String tip = "Modulated by: LFO 1 (+30%), Env 2 (-50%). Drag the tag to change the amount, right-click for more.";
    EXPECT_EQ (knob.getTooltip(), tip);
    // The slider covers the dial, so a pointer there meets the slider and not the knob; both need
    // the text.
    EXPECT_EQ (knob.getSlider().getTooltip(), tip);
    EXPECT_TRUE (knob.getBadge().isVisible());
    EXPECT_EQ (knob.getBadge().getWidth(), 32);

    // Only the source is cleared and the destination stays, which is enough to drop the routing.
    // The badge then narrows from 32 to 22.
    route (*processor, 3, (int) tvl::ModSource::none, "flt_cutoff", 0.3f);
    knob.refreshModulation (0.25f, 0);
    ASSERT_EQ (knob.getMods().size(), 1u);
    EXPECT_EQ (knob.getBadge().getWidth(), 22);
    // One routing: a badge 22 wide centred on the dial, 12 high from 0.9 r - 3 below its centre.
    EXPECT_EQ (knob.getBadge().getBounds(), juce::Rectangle<int> (20, 35, 22, 13));
}

TEST_F (KnobTest, AKnobThatIsNoDestinationNeverShowsModulation)
{
    route (*processor, 0, (int) tvl::ModSource::lfo1, "flt_cutoff", 0.5f);
    ui::Knob knob (processor->apvts, tvl::GlobalParam::master, "Master");
    // Passes a live offset and a source that is in use elsewhere, so that empty results show the
    // knob ignoring both and not merely a lack of input.
    knob.refreshModulation (0.4f, (int) tvl::ModSource::lfo1);

    EXPECT_TRUE (knob.getMods().empty());
    EXPECT_EQ (knob.getLiveDepth(), 0.0f);
    EXPECT_FALSE (knob.isSourceHighlighted());
    EXPECT_EQ (knob.getTooltip(), "");
}

TEST_F (KnobTest, HighlightsOnlyARoutedSourceAndNeverNone)
{
    route (*processor, 2, (int) tvl::ModSource::macro1, "flt_cutoff", 0.5f);
    ui::Knob knob (processor->apvts, cutoff, {});

    // One knob goes through the cases in turn, so the second also shows that a highlight goes out
    // once another source is lit.
    struct Case { int source; bool highlighted; };
    for (const auto& c : { Case { (int) tvl::ModSource::macro1, true },
                           Case { (int) tvl::ModSource::lfo1, false },
                           Case { (int) tvl::ModSource::none, false } })
    {
        SCOPED_TRACE (c.source);
        knob.refreshModulation (0.0f, c.source);
        EXPECT_EQ (knob.isSourceHighlighted(), c.highlighted);
    }
}

TEST_F (KnobTest, ARescanRepaintsOnlyWhatChanged)
{
    route (*processor, 0, (int) tvl::ModSource::lfo1, "flt_cutoff", 0.5f);
    juce::Component host;
    host.setSize (100, 100);
    ui::Knob routed (processor->apvts, cutoff, {});
    ui::Knob unrouted (processor->apvts, tvl::kFilterBase + tvl::FilterParam::reso, {});
    for (auto* knob : { &routed, &unrouted })
    {
        knob->setBounds (0, 0, 62, 62);
        host.addAndMakeVisible (knob);
        // Takes in the starting state before the counters are installed, so that the first case
        // really is a refresh without a change.
        knob->refreshModulation (0.2f, 0);
    }
    auto& routedRepaints = RepaintCounter::install (routed);
    auto& unroutedRepaints = RepaintCounter::install (unrouted);

    struct Case { const char* name; std::function<void()> change; float depth; int highlight; bool repaints; };
    // Each case is compared with the state the one before it left, so the order is part of the
    // test. The depth goes from 0.2 to 0.3 in the third case and stays there, so later repaints
    // can come only from the highlight or the amount.
    const Case cases[] = {
        { "nothing",                  [] {},                                                                0.2f,     0, false },
        { "depth within 0.0001",      [] {},                                                                0.20005f, 0, false },
        { "depth",                    [] {},                                                                0.3f,     0, true },
        { "an unrouted source lit",   [] {},                                                                0.3f,     (int) tvl::ModSource::lfo2, false },
        { "the routed source lit",    [] {},                                                                0.3f,     (int) tvl::ModSource::lfo1, true },
        { "amount",                   [&] { route (*processor, 0, (int) tvl::ModSource::lfo1, "flt_cutoff", 0.6f); }, 0.3f, (int) tvl::ModSource::lfo1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.change();
        // Reset after the change and before the refresh, so that only repaints caused by
        // refreshModulation are counted.
        routedRepaints.count = unroutedRepaints.count = 0;
        routed.refreshModulation (c.depth, c.highlight);
        unrouted.refreshModulation (c.depth, c.highlight);
        EXPECT_EQ (routedRepaints.count > 0, c.repaints);
        // The unrouted knob is given the same depths and highlights, yet with no routing it has
        // nothing to draw differently.
        EXPECT_EQ (unroutedRepaints.count, 0);
    }
}

TEST_F (KnobTest, TheTickGivesEachKnobItsOwnPublishedOffset)
{
    route (*processor, 0, (int) tvl::ModSource::lfo1, "flt_cutoff", 0.5f);
    route (*processor, 1, (int) tvl::ModSource::lfo1, "flt_reso", 0.5f);
    ui::Knob cutoffKnob (processor->apvts, cutoff, {});
    ui::Knob resoKnob (processor->apvts, tvl::kFilterBase + tvl::FilterParam::reso, {});
    // The array is indexed by parameter, not by slot or by place in the list of knobs. Both
    // offsets are exact in binary, so the checks below can compare for equality.
    processor->modValues[(size_t) cutoff] = 0.125f;
    processor->modValues[(size_t) resoKnob.getParamIndex()] = -0.25f;

    ui::refreshModulation ({ &cutoffKnob, &resoKnob }, processor->modValues, 0);

    EXPECT_EQ (cutoffKnob.getLiveDepth(), 0.125f);
    EXPECT_EQ (resoKnob.getLiveDepth(), -0.25f);
}

TEST_F (KnobTest, DrawsTheModulationArcFromTheValueInTheFirstSourcesColour)
{
    // Cutoff at its minimum with +0.5 of LFO 1: the arc runs from seven o'clock to twelve.
    setPlain (*processor, "flt_cutoff", 20.0f);
    route (*processor, 0, (int) tvl::ModSource::lfo1, "flt_cutoff", 0.5f);
    ui::Knob knob (processor->apvts, cutoff, {});
    // The extra 16 pixels of height are the text strip; they leave a dial of exactly 100 x 100 at
    // the origin, so image coordinates are dial coordinates.
    knob.setSize (100, 116);
    // The live offset is 0, so the arc probed below comes from the routing's amount and not from
    // movement at the moment of painting.
    knob.refreshModulation (0.0f, 0);

    // Dial 100 x 100: face radius 44 around (50, 50); arc radius (0.68 r + r - 3) / 2 = 35.46.
    // The probes are pixels whose centres lie within 0.1 of that radius.
    const auto image = paintToImage (knob);
    PixelProbe probe (image);
    const auto magenta = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 120 && c.getBlue() > 170; };
    probe.expectThat (49, 14, magenta, "the arc's end at twelve o'clock in magenta");
    probe.expectThat (24, 25, magenta, "the arc at half past ten");
    // This pixel mirrors the one at half past ten, at the same radius. An arc that ran on past its
    // end, or was drawn to both sides of the value, would colour it.
    probe.expectThat (75, 25, [&] (juce::Colour c) { return ! magenta (c); }, "no arc past twelve o'clock");
}
