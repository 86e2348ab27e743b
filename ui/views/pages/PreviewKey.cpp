#include "ui/views/pages/PreviewKey.h"

namespace ui
{
    PreviewKey::PreviewKey (juce::MidiKeyboardState& s)
        : state (s)
    {
        state.addListener (this);
    }

    PreviewKey::~PreviewKey()
    {
        release();
        state.removeListener (this);
    }

    void PreviewKey::press (int note, float velocity)
    {
        JUCE_ASSERT_MESSAGE_THREAD
        release();

        if (! juce::isPositiveAndBelow (note, 128))
            return;

        heldByOthers.store (state.isNoteOnForChannels (allChannels, note), std::memory_order_relaxed);
        state.noteOn (1, note, velocity);

        // Set after the press, so that its own note-on does not count as another hold.
        pressedNote.store (note, std::memory_order_relaxed);
    }

    void PreviewKey::release()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        const int note = pressedNote.exchange (-1, std::memory_order_relaxed);

        if (note >= 0 && ! heldByOthers.load (std::memory_order_relaxed))
            state.noteOff (1, note, 0.0f);
    }

    void PreviewKey::handleNoteOn (juce::MidiKeyboardState*, int, int note, float)
    {
        // The on-screen keyboard presses on the message thread, MIDI devices arrive on the audio
        // thread; either way the key now has another holder.
        if (note == pressedNote.load (std::memory_order_relaxed))
            heldByOthers.store (true, std::memory_order_relaxed);
    }
}
