#pragma once

#include "ui/widgets/HeldKeyNotes.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <bitset>
#include <functional>

class TonvaleProcessor;

namespace ui
{
    /**
        The playable keyboard along the bottom of the editor, C1 to C7 at 27 pixels a white key,
        on the processor's keyboard state: mouse and computer-keyboard notes go into the state,
        which the processor merges into every block on channel 1. A key is lit while the state
        holds it (the mouse, the computer keyboard, a MIDI device) or while the engine reports it
        held, which adds the tones of chord mode and the steps of the arpeggiator.

        The computer keys A W S E D F T G Y H U J K O L P ; play C5 to E6 at full velocity while
        the keyboard has the focus. The display is asked to repeat a held key with presses alone
        (KeyRepeat.h), and each release is held back briefly (HeldKeyNotes), so X's key
        auto-repeat cannot end and strike again a note that is held. Message thread.
    */
    class NeonKeyboard : public juce::MidiKeyboardComponent
    {
    public:
        static constexpr int lowestNote = 24;
        static constexpr int highestNote = 96;
        static constexpr float whiteKeyWidth = 27.0f;

        /** The computer keys in note order from C, the framework's own map. */
        static constexpr const char* computerKeys = "awsedftgyhujkolp;";
        /** The note of the first computer key: C5, the framework's default octave. */
        static constexpr int computerKeysLowestNote = 72;

        /** A horizontal keyboard on processor's keyboard state, without scroll buttons. */
        explicit NeonKeyboard (TonvaleProcessor& processor);
        /** Ends the notes the computer keys still hold. */
        ~NeonKeyboard() override;

        /** Reads the engine's held notes and repaints only the keys whose light changed. */
        void refreshHeldNotes();

        /** Whether the engine reported note held at the last refresh. */
        bool isHeldByEngine (int note) const noexcept;

        /** Starts the note of a computer key that went down and holds back the end of one that
            went up; true when a note started or began its release. */
        bool keyStateChanged (bool isKeyDown) override;

        /** Takes the presses of the computer keys, auto-repeated ones included. */
        bool keyPressed (const juce::KeyPress&) override;

        /** Ends every note the computer keys hold, as their releases will not reach this. */
        void focusLost (FocusChangeType) override;

    protected:
        void drawWhiteNote (int midiNote, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                            juce::Colour lineColour, juce::Colour textColour) override;
        void drawBlackNote (int midiNote, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                            juce::Colour noteFillColour) override;

    private:
        struct ReleaseTimer final : juce::Timer
        {
            std::function<void()> onDue;
            void timerCallback() override { onDue(); }
        };

        void endDueReleases();
        void endNotes (const std::bitset<HeldKeyNotes::numNotes>& notes);

        TonvaleProcessor& processor;
        std::bitset<128> heldByEngine;
        HeldKeyNotes heldKeys;
        ReleaseTimer releaseTimer;   // runs only while a release waits

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeonKeyboard)
    };
}
