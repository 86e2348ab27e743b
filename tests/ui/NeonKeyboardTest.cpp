#include "EditorFixture.h"
#include "MouseInput.h"
#include "OwnDisplay.h"
#include "PaintProbe.h"
#include "XKeys.h"

#include "ui/widgets/NeonKeyboard.h"
#include "ui/widgets/Palette.h"

namespace
{
    bool isBlack (int note) { return juce::MidiMessage::isMidiNoteBlack (note); }

    /** Whether note's key is drawn lit: the cyan bar of a white key, the magenta body of a black one. */
    bool looksLit (const juce::Image& image, ui::NeonKeyboard& keyboard, int note)
    {
        const auto key = keyboard.getRectangleForKey (note);
        const auto probe = isBlack (note) ? key.getCentre().toInt()
                                          : juce::Point<int> ((int) key.getCentreX(), (int) (key.getBottom() - 1.0f) - 3);
        const auto p = image.getPixelAt (probe.x, probe.y);
        // Magenta at 0xBF over the near-black body, or the opaque cyan bar; an unlit key is dark
        // there (a hovered one at most a quarter as bright).
        return isBlack (note) ? p.getRed() > 150 && p.getBlue() > 120 && p.getGreen() < 90
                              : p.getGreen() > 180 && p.getBlue() > 180 && p.getRed() < 90;
    }

    /** Counts the starts and ends of one note in a keyboard state as they happen. */
    struct NoteCounter final : juce::MidiKeyboardState::Listener
    {
        NoteCounter (juce::MidiKeyboardState& s, int n) : state (s), note (n)
        {
            state.addListener (this);
        }

        ~NoteCounter() override { state.removeListener (this); }

        void handleNoteOn (juce::MidiKeyboardState*, int, int played, float) override { ons += played == note ? 1 : 0; }

        void handleNoteOff (juce::MidiKeyboardState*, int, int played, float) override { offs += played == note ? 1 : 0; }

        juce::MidiKeyboardState& state;
        const int note;
        int ons = 0, offs = 0;
    };

    juce::MidiBuffer noteOn (int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        return midi;
    }
}

using NeonKeyboardTest = EditorFixture;

TEST_F (NeonKeyboardTest, ShowsC1ToC7AtTwentySevenPixelsWithoutScrolling)
{
    openEditor();
    auto& keyboard = childOfType<ui::NeonKeyboard> (mainView());

    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (16, 736, 1168, 92));
    EXPECT_EQ (keyboard.getRangeStart(), 24);
    EXPECT_EQ (keyboard.getRangeEnd(), 96);
    EXPECT_EQ (keyboard.getKeyWidth(), 27.0f);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 24);
    for (auto* child : keyboard.getChildren())
        EXPECT_FALSE (child->isVisible()) << "a scroll button shows";
    EXPECT_EQ (keyboard.getRectangleForKey (24).getX(), 0.0f);
    EXPECT_LE (keyboard.getRectangleForKey (96).getRight(), 1168.0f);
    EXPECT_EQ (keyboard.getNoteAndVelocityAtPosition ({ 1166.0f, 80.0f }).note, -1);   // nothing past C7
}

TEST_F (NeonKeyboardTest, AMousePressPlaysTheNoteOnChannelOneInTheNextBlock)
{
    auto& editor = openEditorOnDesktop();
    auto& keyboard = childOfType<ui::NeonKeyboard> (mainView());

    for (int note : { 60, 61, 24, 96 })
    {
        SCOPED_TRACE (note);
        const auto key = keyboard.getRectangleForKey (note);
        // White keys are pressed low, below the black keys; black keys in their middle.
        const juce::Point<float> onKey (key.getCentreX(), isBlack (note) ? key.getCentreY() : key.getBottom() - 6.0f);

        PeerMouse mouse (editor);
        mouse.press (editor.getLocalPoint (&keyboard, onKey));
        EXPECT_TRUE (processor->keyboardState.isNoteOn (1, note));

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);

        int started = 0;
        for (const auto event : processor->blockEvents())
            if (event.getMessage().isNoteOn() && event.getMessage().getChannel() == 1 && event.getMessage().getNoteNumber() == note)
                ++started;
        EXPECT_EQ (started, 1);
        EXPECT_EQ (processor->feed().activeVoiceCount(), 1);
        EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);

        mouse.release();
        EXPECT_FALSE (processor->keyboardState.isNoteOn (1, note));
        processBlocks (200);   // let the release finish before the next key
    }
}

TEST_F (NeonKeyboardTest, LightsEveryHeldNoteWhereverItComesFrom)
{
    openEditor();
    auto& keyboard = childOfType<ui::NeonKeyboard> (mainView());

    struct Case { const char* from; int played; bool chords; };
    const Case cases[] = {
        { "a MIDI device, white key", 64, false },
        { "a MIDI device, black key", 61, false },
        { "chord mode", 48, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.from);
        setPlain (*processor, "chord_on", c.chords ? 1.0f : 0.0f);
        processBlocks (2, noteOn (c.played));
        keyboard.refreshHeldNotes();

        const auto published = processor->feed().heldNotes();
        const std::vector<int> held (published.notes.begin(), published.notes.begin() + published.count);
        if (c.chords)
        {
            ASSERT_GT (held.size(), 1u) << "chord mode should hold more than the played note";
        }

        const auto image = paintToImage (keyboard);
        for (int note : held)
        {
            EXPECT_TRUE (keyboard.isHeldByEngine (note)) << note;
            EXPECT_TRUE (looksLit (image, keyboard, note)) << note;
        }
        EXPECT_TRUE (looksLit (image, keyboard, c.played));
        EXPECT_FALSE (looksLit (image, keyboard, 90));
        EXPECT_FALSE (looksLit (image, keyboard, 90 + 1));

        processor->keyboardState.allNotesOff (1);
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        processBlocks (200, off);
        keyboard.refreshHeldNotes();
        EXPECT_FALSE (keyboard.isHeldByEngine (c.played));
    }
}

TEST_F (NeonKeyboardTest, AComputerKeyHeldThroughAutoRepeatPlaysOneNoteThatItsReleaseOrALostFocusEnds)
{
    if (! onADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    auto& editor = openEditorOnDesktop();
    auto& keyboard = childOfType<ui::NeonKeyboard> (mainView());
    keyboard.grabKeyboardFocus();
    ASSERT_TRUE (holdsTheFocus (keyboard));

    // The server's own repeats come as presses alone once the keyboard exists.
    EXPECT_TRUE (frameworkDisplayRepeatsKeysAsPressesOnly());

    const auto window = (unsigned long) editor.getPeer()->getNativeHandle();
    NoteCounter g (processor->keyboardState, 79), h (processor->keyboardState, 81);

    sendXKey (window, 'g', true, 1000);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return g.ons == 1; })) << "G plays G5";

    // Repeats of the held key as a server without that sends them: release and press pairs,
    // stamped apart as the ones are that the framework takes for real releases. H's press, sent
    // last, shows when all have arrived.
    for (unsigned long repeat = 0; repeat < 5; ++repeat)
    {
        sendXKey (window, 'g', false, 1700 + 40 * repeat);
        sendXKey (window, 'g', true, 1701 + 40 * repeat);
    }
    sendXKey (window, 'h', true, 1900);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return h.ons > 0; }));
    EXPECT_FALSE (pumpMessagesUntil ([&] { return g.offs > 0; }, 300)) << "a repeat ended the held note";
    EXPECT_EQ (g.ons, 1) << "a repeat struck the held note again";
    EXPECT_TRUE (holdsTheFocus (keyboard));

    sendXKey (window, 'g', false, 2500);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! processor->keyboardState.isNoteOn (1, 79); }))
        << "the real release did not end the note";

    // Focus taken away with a key down: its release will never reach the keyboard.
    mainView().toggleBrowser();
    EXPECT_FALSE (processor->keyboardState.isNoteOn (1, 81)) << "a note held when the focus went would hang";
    sendXKey (window, 'h', false, 2600);
}
