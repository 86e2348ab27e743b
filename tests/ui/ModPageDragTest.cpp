/*
 * Presses, drags and releases a mouse on the editor's window to check that envelope displays, LFO
 * tabs, the LFO editor and chips can each be dragged onto a knob as a modulation source, and that
 * hovering over such a source reports it until the mouse leaves. dragToRate() turns one starting
 * point into a whole drag to a fixed knob, and slot() reads back the route that the drop wrote.
 * The cases of a test share one processor and one page, so what a case leaves behind is still
 * there for the next.
 */
#include "ModDragHost.h"
#include "ModPageFixture.h"

/** The Mod page's drag sources, dropped on LFO 1's rate knob (a modulatable parameter). */
class ModPageDragTest : public ModPageFixture
{
protected:
    /** Drags from from (window coordinates) to the centre of LFO 1's rate dial in steps, as a
        hand would, and releases there. */
    void dragToRate (juce::Point<float> from)
    {
        auto& rate = *page->getLfo (0).rateKnob;
        const auto to = inWindow (rate.getSlider(), rate.getSlider().getLocalBounds().getCentre().toFloat());
        PeerMouse mouse (*editor);
        mouse.press (from);
        // Each move covers an eighth of the way, so the eighth one ends on the dial's centre: a
        // path of 400 pixels is walked 50 at a time.
        for (int step = 1; step <= 8; ++step)
            mouse.dragBy ((to - from) / 8.0f);
        mouse.release();
        dispatchPendingMessages();
    }

    /** Source, destination and amount of modulation slot k (0..31). */
    std::array<float, 3> slot (int k) const
    {
        // Slots count from 0 here but from 1 in the parameter names, so slot (0) reads mod1_src,
        // mod1_dst and mod1_amt.
        const auto prefix = "mod" + juce::String (k + 1) + "_";
        return { raw (prefix + "src"), raw (prefix + "dst"), raw (prefix + "amt") };
    }
};

TEST_F (ModPageDragTest, EveryKindOfSourceOnThePageRoutesItsSourceOntoAKnob)
{
    auto& envDisplay = *page->getEnv (1).display;
    auto& lfoTab = page->getLfoTab (2);
    auto& lfoEditor = page->getLfoEditor();
    auto& macroChip = *page->getChips()[1];
    auto& envChip = *page->getEnv (3).chip;

    struct Case { const char* name; juce::Component* source; juce::Point<float> at; int sourceId; };
    // Envelopes are sources 1 to 4, LFOs follow from 5 and macros start at 17, so LFO 3 is 7 and
    // M2 is 18.
    const Case cases[] = {
        { "envelope 2's display off its handles", &envDisplay, { 200.0f, 20.0f }, 2 },
        { "the LFO 3 tab",                       &lfoTab,     { 20.0f, 11.0f },  7 },
        { "the LFO editor of a sine",            &lfoEditor,  { 300.0f, 60.0f }, 5 },
        { "the M2 chip",                         &macroChip,  { 23.0f, 10.0f },  18 },
        { "the Env 4 chip",                      &envChip,    { 28.0f, 10.0f },  4 },
    };

    const auto rate = destinationPositionOf ("lfo1_rate");
    const auto pointsBefore = processor->lfoPoints[0];

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Source 0 frees slot 1, so that every case's drop lands there again and mod2_src can be
        // expected to stay 0.
        setPlain (*processor, "mod1_src", 0.0f);
        dragToRate (inWindow (*c.source, c.at));

        const auto routed = slot (0);
        EXPECT_EQ (routed[0], (float) c.sourceId);
        EXPECT_EQ (routed[1], rate);
        EXPECT_NEAR (routed[2], 0.35f, 1.0e-6f);   // through the amount's normalised range
        EXPECT_EQ (raw ("mod2_src"), 0.0f);
        EXPECT_EQ (mainView().getDragOverlay().getDragSource(), 0) << "the drop ends the drag";
    }

    EXPECT_EQ (page->getCurrentLfo(), 0) << "a tab dragged away does not select its LFO";
    // One of the drags began inside the LFO editor, which shows LFO 1, so its points are the ones
    // a stray edit would have changed.
    EXPECT_TRUE (samePoints (processor->lfoPoints[0], pointsBefore));
    EXPECT_NEAR (raw ("env2_decay"), tvl::paramSpecs()[(size_t) tvl::findParam ("env2_decay")].defaultValue, 1.0e-6f)
        << "a drag off the handles shapes nothing";
}

TEST_F (ModPageDragTest, HoveringASourceLightsTheKnobsItModulatesUntilTheMouseLeaves)
{
    auto& overlay = mainView().getDragOverlay();
    struct Case { const char* name; juce::Component* source; int sourceId; };
    const Case cases[] = {
        { "envelope 3's display", page->getEnv (2).display.get(), 3 },
        { "the LFO 6 tab",        &page->getLfoTab (5),           10 },
        { "the LFO editor",       &page->getLfoEditor(),          5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PeerMouse mouse (*editor);
        mouse.moveTo (inWindow (*c.source, c.source->getLocalBounds().getCentre().toFloat()));
        EXPECT_EQ (overlay.getHoverSource(), c.sourceId);
        mouse.moveTo ({ 1190.0f, 830.0f });
        EXPECT_EQ (overlay.getHoverSource(), 0);
    }
}
