/*
 * Checks the chord view in two ways: its static geometry and note functions are called with tables
 * of cases, and a live view is driven by a mouse in an open editor. A pad press turns into a note
 * for the processor, which expands it to a chord and publishes the held notes that the tests read
 * back. Those notes change only as audio is processed, so the fixture runs a block before it reads
 * them.
 */
#include "EditorFixture.h"
#include "GestureCounter.h"
#include "MouseInput.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "ui/views/pages/ArpPage.h"
#include "ui/views/pages/ChordView.h"
#include "ui/widgets/Palette.h"

#include <algorithm>
#include <functional>

namespace
{
    constexpr float pageViewWidth = 372.0f;   // the chord view in the page's layout

    // A repeated note sets the same bit again, and one outside 0 to 127 throws, since bitset::set
    // checks its position.
    std::bitset<128> notes (std::initializer_list<int> held)
    {
        std::bitset<128> set;
        for (int note : held)
            set.set ((size_t) note);
        return set;
    }

    /** The chord types by their choice index. */
    enum ChordType { maj7 = 4, stackedFifths = 13 };
}

TEST (ChordViewPads, PadAtFindsThePadUnderAPointWithItsLeftAndTopEdgesOnly)
{
    // At 372 wide a pad is (348 - 36) / 7 = 44.571 wide and starts every 50.571 from x = 12.
    struct Case { float width, x, y; int pad; };
    // Pad 0 spans 12 to 56.571, so 56.5 hits and 56.6 misses; pad 1 starts at 62.571, so 62.6
    // hits. A width of 60 leaves (60 - 24 - 36) / 7 = 0 for each pad and 59 leaves less than zero,
    // so there no point may match.
    const Case cases[] = {
        { pageViewWidth, 12.0f,   34.0f,   0 },
        { pageViewWidth, 56.5f,   100.0f,  0 },
        { pageViewWidth, 56.6f,   100.0f, -1 },   // the gap between pads 0 and 1
        { pageViewWidth, 62.6f,   100.0f,  1 },
        { pageViewWidth, 359.9f,  143.9f,  6 },
        { pageViewWidth, 360.1f,  100.0f, -1 },   // past the last pad
        { pageViewWidth, 100.0f,  144.0f, -1 },   // bottom edge
        { pageViewWidth, 100.0f,  33.9f,  -1 },
        { pageViewWidth, 11.9f,   100.0f, -1 },
        { 59.0f,         12.0f,   60.0f,  -1 },   // pads of negative width
        { 60.0f,         12.0f,   60.0f,  -1 },   // pads of no width
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " wide at " + juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (ui::ChordView::padAt ({ c.x, c.y }, c.width), c.pad);
    }
}

TEST (ChordViewPads, PadNoteIsTheDegreesRootFromC3OrAWhiteKeyFromC4)
{
    struct Case { const char* name; int key, scale; bool white; int pad, note; };
    // The key counts semitones above C, and scale 0 is major, 1 minor. A minor starts at 48 + 9 =
    // 57, and its third degree lies 3 higher at 60. With white keys the key and scale drop out:
    // pad index 6 is 60 + 11 = 71 in both A minor and D major.
    const Case cases[] = {
        { "A minor, pad i",            9, 1, false, 0, 57 },
        { "A minor, pad III",          9, 1, false, 2, 60 },
        { "A minor, pad VII",          9, 1, false, 6, 67 },
        { "C major, pad V",            0, 0, false, 4, 55 },
        { "white keys, pad 1 (C)",     9, 1, true,  0, 60 },
        { "white keys, pad 7 (B)",     9, 1, true,  6, 71 },
        { "white keys in D major",     2, 0, true,  6, 71 },
        { "white keys, pad 4 (F)",     2, 0, true,  3, 65 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ui::ChordView::padNote (c.pad, c.key, c.scale, c.white), c.note);
    }
}

TEST (ChordViewPads, APadIsLitWhenEveryPitchClassOfItsChordIsHeld)
{
    struct Case { const char* name; std::bitset<128> held; int size; std::array<bool, 7> lit; };
    // Only pitch classes count: 48, 76 and 91 reduce to 0, 4 and 7, the same as 60, 64 and 67. C E
    // G A lights two pads because it also contains A C E, the chord on vi.
    const Case cases[] = {
        { "nothing held",                notes ({}),                 0, {} },
        { "C E G",                       notes ({ 60, 64, 67 }),     0, { true, false, false, false, false, false, false } },
        { "C E G A: I and vi",           notes ({ 60, 64, 67, 69 }), 0, { true, false, false, false, false, true, false } },
        { "C E G spread over octaves",   notes ({ 48, 76, 91 }),     0, { true, false, false, false, false, false, false } },
        { "C E G as 7ths: no Cmaj7",     notes ({ 60, 64, 67 }),     1, {} },
        { "C E G B as 7ths",             notes ({ 60, 64, 67, 71 }), 1, { true, false, false, false, false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Key 0 and scale 0 make C major for every case; size 0 asks for triads and 1 for
        // sevenths, which need a fourth tone held.
        EXPECT_EQ (ui::ChordView::padsLitBy (c.held, 0, 0, c.size), c.lit);
    }
}

TEST (ChordViewPads, FixedShapeTitleNamesEveryToneEvenAboveTheKeyboard)
{
    struct Case { int type, spread; std::vector<int> notes; const char* title; };
    // In these cases spread lifts the second and fourth tones by that many octaves. Maj7 at 1
    // turns 64 into 76 and 71 into 83; stacked fifths at 2 turn 67 into 91 and 81 into 105. The
    // list keeps chord order instead of sorting by pitch, so the title reads the same at either
    // Maj7 spread.
    const Case cases[] = {
        { maj7,          0, { 60, 64, 67, 71 },  "Maj7 on C   C  E  G  B" },
        { maj7,          1, { 60, 76, 67, 83 },  "Maj7 on C   C  E  G  B" },
        // The fourth tone, 105, lies above the drawn keyboard (60 to 95): named, never lit.
        { stackedFifths, 2, { 60, 91, 74, 105 }, "Stacked 5ths on C   C  G  D  A" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        EXPECT_EQ (ui::ChordView::shapeNotes (c.type, c.spread), c.notes);
        EXPECT_EQ (ui::ChordView::shapeTitle (c.type, c.spread), c.title);
    }
}

/** The editor on the desktop with the Arp page shown, so a real mouse reaches the chord view. */
class ChordViewTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditorOnDesktop();
        // The mouse works on the editor's window, so it can be made only after that is open.
        mouse = std::make_unique<PeerMouse> (*editor);
        mouse->click ({ 328.0f, 84.0f });   // the Arp tab
        dispatchPendingMessages();

        // The page is found by its type among the main view's children. The pointer kept here owns
        // nothing and must not be used once closeEditor has run.
        for (auto* child : mainView().getChildren())
            if (auto* page = dynamic_cast<ui::ArpPage*> (child))
                view = &page->getChordView();

        ASSERT_NE (view, nullptr);
        // A click that missed the tab would leave the page hidden, and the mouse tests would then
        // fail for the wrong reason, so setup stops here.
        ASSERT_TRUE (view->isShowing());
    }

    /** The centre of pad pad in window coordinates. */
    juce::Point<float> padCentre (int pad) const
    {
        // Pad bounds depend on the view's width and are relative to the view, while the mouse
        // wants points relative to the editor.
        return editor->getLocalPoint (view, ui::ChordView::padBounds (pad, (float) view->getWidth()).getCentre());
    }

    /** The published held notes after a block, lowest first. */
    std::vector<int> heldAfterABlock()
    {
        // This advances the audio by one block, so a test that wants the events of an earlier
        // block must read them first.
        processBlocks (1);
        std::vector<int> held;
        // Only the first heldNoteCount entries are read. Sorting them lets tests compare whole
        // lists without relying on the published order.
        for (int i = 0; i < processor->heldNoteCount.load(); ++i)
            held.push_back (processor->heldNotes[(size_t) i].load());
        std::sort (held.begin(), held.end());
        return held;
    }

    std::unique_ptr<PeerMouse> mouse;
    ui::ChordView* view = nullptr;
};

TEST_F (ChordViewTest, FirstPadClickTurnsChordMemoryOnAsOneGestureAndSoundsTheDegreesChord)
{
    auto& chordOn = *processor->apvts.getParameter ("chord_on");
    GestureCounter gestures (chordOn);
    ASSERT_EQ (chordOn.getValue(), 0.0f);

    mouse->press (padCentre (2));   // III of A minor: C
    EXPECT_EQ (chordOn.getValue(), 1.0f);
    // Both ends of the gesture are counted while the mouse is still down, so the parameter change
    // is complete before the pad is released.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (view->getPressedPad(), 2);
    EXPECT_EQ (view->getPreviewNote(), 60);

    processBlocks (1);
    std::vector<juce::MidiMessage> sent;
    // The note-on is expected in the first block after the press, so its events are collected
    // before heldAfterABlock runs another.
    for (const auto event : processor->blockEvents())
        sent.push_back (event.getMessage());

    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (sent[0].isNoteOn());
    EXPECT_EQ (sent[0].getChannel(), 1);
    EXPECT_EQ (sent[0].getNoteNumber(), 60);
    EXPECT_EQ (sent[0].getVelocity(), 108);   // 0.85 of 127, rounded
    // One note was sent and three are held: chord memory builds the rest in the processor, so the
    // view sends only the root.
    EXPECT_EQ (heldAfterABlock(), (std::vector<int> { 60, 64, 67 }));

    mouse->release();
    EXPECT_EQ (view->getPreviewNote(), -1);
    EXPECT_EQ (view->getPressedPad(), -1);
    EXPECT_TRUE (heldAfterABlock().empty());
    // Releasing the pad ends its note but leaves chord memory on.
    EXPECT_EQ (chordOn.getValue(), 1.0f);

    // One undoable change, which undo takes back.
    processor->apvts.copyState();
    // The copyState call flushes the parameter's new value into the state tree, where the undo
    // manager records it. Without that flush, undo might run before there is a step to take back.
    processor->undoManager.undo();
    EXPECT_EQ (chordOn.getValue(), 0.0f);
}

TEST_F (ChordViewTest, ReleasingAPadLeavesAKeyThatAnotherHolderStillHolds)
{
    auto& keys = processor->keyboardState;
    juce::MidiBuffer deviceNoteOn;
    // The device note arrives on channel 2 in the block's MIDI, while the screen key is pressed on
    // channel 1 of keyboardState, where the pad's own note also goes.
    deviceNoteOn.addEvent (juce::MidiMessage::noteOn (2, 57, (juce::uint8) 90), 0);

    // Pad i of A minor presses 57.
    const std::map<juce::String, std::function<void()>> actions {
        { "pad down",     [&] { mouse->press (padCentre (0)); } },
        { "pad up",       [&] { mouse->release(); } },
        { "screen down",  [&] { keys.noteOn (1, 57, 0.8f); } },
        { "screen up",    [&] { keys.noteOff (1, 57, 0.0f); } },
        { "device down",  [&] { processBlocks (1, deviceNoteOn); } },
    };

    struct Case { std::vector<const char*> steps; bool keyStillSounds; };
    // The key must sound until its last holder lets go, whatever the order. With screen down, pad
    // down, screen up, pad up, the pad is last, so its release silences 57; with the device key
    // still down, the pad's release must not.
    const Case cases[] = {
        { { "pad down", "pad up" },                                false },
        { { "screen down", "pad down", "pad up" },                 true },
        { { "pad down", "screen down", "pad up" },                 true },
        { { "screen down", "pad down", "pad up", "screen up" },    false },
        { { "screen down", "pad down", "screen up", "pad up" },    false },
        { { "device down", "pad down", "pad up" },                 true },
    };

    for (const auto& c : cases)
    {
        juce::String name;
        for (const auto* step : c.steps)
            name << step << ", ";
        SCOPED_TRACE (name);

        for (const auto* step : c.steps)
        {
            actions.at (step)();
            // A block after each step lets the processor see the steps one by one; otherwise a
            // press and its release could fall into the same block.
            processBlocks (1);
        }

        const auto held = heldAfterABlock();
        EXPECT_EQ (std::find (held.begin(), held.end(), 57) != held.end(), c.keyStillSounds);

        // Everything up again before the next case.
        keys.allNotesOff (0);
        // Channel 0 in the call above clears every channel of keyboardState. This message takes
        // the other route, the block's MIDI, by which the device note came in.
        juce::MidiBuffer allOff;
        allOff.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        processBlocks (1, allOff);
        // A note left over would make the next case's result meaningless, so this stops the test.
        ASSERT_TRUE (heldAfterABlock().empty());
    }
}

TEST_F (ChordViewTest, APadHeldWhenTheViewGoesIsReleased)
{
    mouse->press (padCentre (0));
    processBlocks (1);
    ASSERT_TRUE (processor->keyboardState.isNoteOn (1, 57));

    // The mouse is never released before this, so the note-off has to come from the view's own
    // removal. The checks after it read only the processor, which outlives the editor.
    closeEditor();
    EXPECT_FALSE (processor->keyboardState.isNoteOn (1, 57));
    EXPECT_TRUE (heldAfterABlock().empty());

    // The desktop's mouse still holds the press that the closed window never saw released; let
    // a new window release it, or the next test's first click would arrive as part of a drag.
    openEditorOnDesktop();
    PeerMouse (*editor).release();
}

TEST_F (ChordViewTest, FixedShapeShowsNoPadsToHoverOrClick)
{
    struct Case { float mode; int hover; juce::MouseCursor::StandardCursorType cursor; bool plays; };
    const Case cases[] = {
        { 0.0f, 3,  juce::MouseCursor::PointingHandCursor, true },
        { 1.0f, -1, juce::MouseCursor::NormalCursor,       false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        setPlain (*processor, "chord_mode", c.mode);
        // The first case's press turns chord memory on, so it is switched off here; otherwise the
        // Fixed Shape case would find it on without any click.
        setPlain (*processor, "chord_on", 0.0f);
        // The previous case left the mouse on pad 3. Moving it away first makes the next move a
        // fresh arrival, so hover and cursor are worked out under the new mode.
        mouse->moveTo ({ 5.0f, 5.0f });
        mouse->moveTo (padCentre (3));
        EXPECT_EQ (view->getHoverPad(), c.hover);
        EXPECT_EQ (view->getMouseCursor(), juce::MouseCursor (c.cursor));

        mouse->press (padCentre (3));
        // The preview note is read while the button is down, since a release sets it back to -1.
        EXPECT_EQ (view->getPreviewNote() >= 0, c.plays);
        EXPECT_EQ (processor->apvts.getRawParameterValue ("chord_on")->load() > 0.5f, c.plays);
        mouse->release();
    }
}

TEST_F (ChordViewTest, RepaintsOnlyWhenWhatItShowsChanged)
{
    auto& repaints = RepaintCounter::install (*view);
    juce::MidiBuffer noteOn, noteOff;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    noteOff.addEvent (juce::MidiMessage::noteOff (1, 64), 0);

    struct Case { const char* name; std::function<void()> change; bool repaints; };
    // The cases build on each other and must keep this order: note 64 goes down in the second and
    // stays down until the last, and the mouse must already be on pad 1 before it moves within it.
    // In the last case the view is in Fixed Shape, where the drawing follows the chord parameters
    // and not the held notes.
    const Case cases[] = {
        { "idle",                           [] {},                                                  false },
        { "a key goes down",                [&] { processBlocks (1, noteOn); },                     true },
        { "it stays down",                  [&] { processBlocks (1); },                             false },
        { "the key changes",                [&] { setPlain (*processor, "chord_key", 2.0f); },      true },
        { "hover onto pad 1",               [&] { mouse->moveTo (padCentre (1)); },                 true },
        { "hover within pad 1",             [&] { mouse->moveTo (padCentre (1).translated (3.0f, 5.0f)); }, false },
        { "Fixed Shape",                    [&] { setPlain (*processor, "chord_mode", 1.0f); },     true },
        { "held notes change, not shown",   [&] { processBlocks (1, noteOff); },                    false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The count is reset before the change, so a repaint counts whether the change asks for it
        // directly, as a mouse move may, or the timer callback does.
        repaints.count = 0;
        c.change();
        // Calling the timer callback by hand makes the view compare its state now, with no wait
        // for a real tick.
        view->timerCallback();
        EXPECT_EQ (repaints.count > 0, c.repaints);
    }
}

TEST_F (ChordViewTest, FixedShapeKeyboardLightsTheRaisedTonesWhereTheySound)
{
    // Maj7 with spread 1 gives 60, 76, 67 and 83: E moves from E4 to E5 and B from B4 to B5, and
    // the old places must stay dark.
    setPlain (*processor, "chord_mode", 1.0f);
    setPlain (*processor, "chord_type", (float) maj7);
    setPlain (*processor, "chord_spread", 1.0f);
    setPlain (*processor, "chord_on", 1.0f);
    // The pixel positions below hold only at this width, so another layout must stop the test
    // here.
    ASSERT_EQ (view->getBounds().getWidth(), 372);

    // White keys are 348 / 21 = 16.571 wide from x = 12; a lit mark fills y 100 to 144.
    const auto whiteKeyCentre = [] (int whiteIndex) { return 12 + (int) (16.571f * (float) whiteIndex + 7.0f); };
    const auto isCyan = [] (juce::Colour c) { return c.getRed() < 80 && c.getGreen() > 170; };
    const auto isUnlit = [] (juce::Colour c) { return c.getGreen() < 60; };

    PixelProbe probe (paintToImage (*view));
    probe.expectThat (whiteKeyCentre (0), 130, isCyan, "C4 lit");
    probe.expectThat (whiteKeyCentre (2), 130, isUnlit, "E4 unlit: spread raised it");
    // White keys count seven to the octave from C4, so E5 is 7 + 2 = 9 and B5 is 7 + 6 = 13. Key 9
    // is probed at x = 12 + 156 = 168, inside its span of about 161 to 178.
    probe.expectThat (whiteKeyCentre (9), 130, isCyan, "E5 lit");
    probe.expectThat (whiteKeyCentre (13), 130, isCyan, "B5 lit");
}
