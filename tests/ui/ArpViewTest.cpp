/*
 * Checks the arp's step view: its hint, its trail, when it repaints and what it paints. Notes go
 * in as MIDI through processed blocks, and the view picks them up at its next tick, so a block
 * must always come before the tick that should see it. The first fixture ticks the view by hand;
 * the second opens the whole editor and lets the message loop run the view's own timer.
 */
#include "EditorFixture.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "ui/views/pages/ArpPage.h"
#include "ui/views/pages/ArpView.h"
#include "ui/widgets/Palette.h"

#include <functional>

namespace
{
    // The event sits at sample 0, so it falls inside the block whatever the block's length.
    juce::MidiBuffer noteMessage (int note, bool on)
    {
        juce::MidiBuffer midi;
        midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, note), 0);
        return midi;
    }
}

/** A step view of the page's size over a prepared processor, off screen so that its tick
    runs only when a test calls it. */
class ArpViewTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        view = std::make_unique<ui::ArpView> (*processor);
        view->setBounds (0, 0, 732, 370);
        // repaint() does nothing on an invisible component, so the repaint counts need this even
        // without a window.
        view->setVisible (true);
    }

    void TearDown() override
    {
        // The view refers to the processor and so has to go first.
        view.reset();
        EditorFixture::TearDown();
    }

    // Sends one note change through one block, then ticks once, so that no change is missed
    // between ticks.
    void play (int note, bool on)
    {
        processBlocks (1, noteMessage (note, on));
        view->timerCallback();
    }

    std::unique_ptr<ui::ArpView> view;
};

TEST_F (ArpViewTest, EmptyTrailHintFollowsTheArpSwitchUntilTheFirstStep)
{
    EXPECT_EQ (view->getEmptyTrailText(), "Turn the arp on and hold a chord");

    setPlain (*processor, "arp_on", 1.0f);
    view->timerCallback();
    EXPECT_EQ (view->getEmptyTrailText(), "Hold a chord to start the pattern");

    play (60, true);
    EXPECT_EQ (view->getTrail().getNotes(), (std::vector<int> { 60 }));
    EXPECT_EQ (view->getEmptyTrailText(), "");
}

TEST_F (ArpViewTest, RepaintsOnlyWhenThePictureChanges)
{
    auto& repaints = RepaintCounter::install (*view);

    struct Case { const char* name; std::function<void()> change; bool repaints; };
    // The cases share one view and build on each other, so their order matters. The arp switch
    // alters only the hint, which is drawn while the trail is empty: switching on at the start
    // repaints, switching off with a step shown does not.
    const Case cases[] = {
        { "idle",                          [] {},                                            false },
        { "arp switched on, empty trail",  [&] { setPlain (*processor, "arp_on", 1.0f); },   true },
        { "idle again",                    [] {},                                            false },
        { "a key goes down: a step",       [&] { processBlocks (1, noteMessage (60, true)); }, true },
        { "the key stays down",            [&] { processBlocks (1); },                       false },
        { "it goes up: the glow goes",     [&] { processBlocks (1, noteMessage (60, false)); }, true },
        { "arp switched off, trail shown", [&] { setPlain (*processor, "arp_on", 0.0f); },   false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.change();
        // Cleared after the change, so that only repaints asked for by the tick count.
        repaints.count = 0;
        view->timerCallback();
        EXPECT_EQ (repaints.count > 0, c.repaints);
    }
}

// Two rows lie above the note's, so the rows begin at 151.2 - 135.2 = 16. The note's row ends at
// 218.8, with its middle at the probe's y of 185; y 120 falls in the row above, 83.6 to 151.2.
TEST_F (ArpViewTest, OneNoteSitsInTheMiddleOfFiveRowsAndGlowsOnlyWhileHeld)
{
    // 704 / 32 = 22 wide steps; 338 / 5 = 67.6 high rows, the note's row from y = 151.2.
    const int stepX = 24, stepY = 185, rowAboveY = 120;
    // Red tells the glow from the plain step: white needs it above 200 and cyan below 80, so no
    // pixel can pass as both.
    const auto isCyan = [] (juce::Colour c) { return c.getRed() < 80 && c.getGreen() > 160 && c.getBlue() > 160; };
    const auto isDark = [] (juce::Colour c) { return c.getGreen() < 60; };
    const auto isWhite = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200; };

    play (60, true);
    {
        PixelProbe probe (paintToImage (*view));
        probe.expectThat (stepX, stepY, isWhite, "the glow's white centre");
        probe.expectThat (stepX, rowAboveY, isDark, "an empty row");
    }

    play (60, false);
    {
        PixelProbe probe (paintToImage (*view));
        probe.expectThat (stepX, stepY, isCyan, "the step without glow");
        probe.expectThat (stepX, rowAboveY, isDark, "an empty row");
    }
}

/** The whole editor on the desktop, its Osc page shown and the Arp page hidden. */
class ArpViewOnAHiddenPageTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditorOnDesktop();
        for (auto* child : mainView().getChildren())
            if (auto* page = dynamic_cast<ui::ArpPage*> (child))
                view = &page->getArpView();
        // A fatal failure in SetUp() keeps the test body from running, so the body can use view
        // without checking it.
        ASSERT_NE (view, nullptr);
        // The test would prove nothing about hidden pages if the Arp page were the one shown.
        ASSERT_FALSE (view->isShowing());
    }

    // Owned by the editor's page, so there is nothing to release here.
    ui::ArpView* view = nullptr;
};

TEST_F (ArpViewOnAHiddenPageTest, RecordsNotesPlayedWhileHiddenTickingFastOnlyWhileTheyAreHeld)
{
    // The inner lambda copies notes, because it is called after trailIs has returned.
    const auto trailIs = [this] (std::vector<int> notes) { return [this, notes] { return view->getTrail().getNotes() == notes; }; };
    EXPECT_FALSE (view->isTickingFast());

    processBlocks (1, noteMessage (60, true));
    // Nothing here calls timerCallback(): the note can only arrive by the view's own timer while
    // messages are pumped.
    EXPECT_TRUE (pumpMessagesUntil (trailIs ({ 60 })));
    EXPECT_TRUE (view->isTickingFast());

    processBlocks (1, noteMessage (64, true));
    EXPECT_TRUE (pumpMessagesUntil (trailIs ({ 60, 64 })));

    // Both keys are released before the message loop runs again. A tick in between would see 60 as
    // the newest note once more and add a third step.
    processBlocks (1, noteMessage (64, false));
    processBlocks (1, noteMessage (60, false));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! view->isTickingFast(); }));
    EXPECT_EQ (view->getTrail().getNotes(), (std::vector<int> { 60, 64 }));
}
