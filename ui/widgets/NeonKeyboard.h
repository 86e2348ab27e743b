#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <bitset>

class TonvaleProcessor;

namespace ui
{
    /**
        The playable keyboard along the bottom of the editor, C1 to C7 at 27 pixels a white key,
        on the processor's keyboard state: mouse and computer-keyboard notes go into the state,
        which the processor merges into every block on channel 1. A key is lit while the state
        holds it (the mouse, the computer keyboard, a MIDI device) or while the engine reports it
        held, which adds the tones of chord mode and the steps of the arpeggiator.
        Message thread.
    */
    class NeonKeyboard : public juce::MidiKeyboardComponent
    {
    public:
        static constexpr int lowestNote = 24;
        static constexpr int highestNote = 96;
        static constexpr float whiteKeyWidth = 27.0f;

        /** A horizontal keyboard on processor's keyboard state, without scroll buttons. */
        explicit NeonKeyboard (TonvaleProcessor& processor);
        ~NeonKeyboard() override;

        /** Reads the engine's held notes and repaints only the keys whose light changed. */
        void refreshHeldNotes();

        /** Whether the engine reported note held at the last refresh. */
        bool isHeldByEngine (int note) const noexcept;

    protected:
        void drawWhiteNote (int midiNote, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                            juce::Colour lineColour, juce::Colour textColour) override;
        void drawBlackNote (int midiNote, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                            juce::Colour noteFillColour) override;

    private:
        TonvaleProcessor& processor;
        std::bitset<128> heldByEngine;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeonKeyboard)
    };
}
