#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace ui
{
    /**
        One key that editor code presses on a keyboard state shared with the on-screen keyboard
        and MIDI devices, and releases only where its press alone holds it: a key someone else
        held before the press, or pressed again while it was down, is left for them to release.
        Otherwise the release would also end a note the user still holds.

        Presses and releases go on MIDI channel 1. Message thread; the state's listener callback
        may come from the audio thread and only sets an atomic flag.
    */
    class PreviewKey : private juce::MidiKeyboardState::Listener
    {
    public:
        explicit PreviewKey (juce::MidiKeyboardState& state);

        /** Releases a key still pressed. */
        ~PreviewKey() override;

        /** Presses note (0 to 127) at velocity (0 to 1), after releasing a key still pressed. */
        void press (int note, float velocity);

        /** Releases the pressed key unless another hold keeps it down; nothing when none is
            pressed. */
        void release();

        /** The pressed note, -1 for none. */
        int getNote() const noexcept { return pressedNote.load (std::memory_order_relaxed); }

    private:
        void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

        static constexpr int allChannels = 0xffff;

        juce::MidiKeyboardState& state;
        std::atomic<int> pressedNote { -1 };
        std::atomic<bool> heldByOthers { false };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreviewKey)
    };
}
