/*
 * Turns a preset category into a short phrase of timed note events and plays it into a MIDI
 * buffer. The message thread converts seconds to samples, sorts the events and leaves them in a
 * queue under a spin lock. The audio thread copies that queue into its own playing state and emits
 * the events block by block. Taking a new queue first releases the notes still held, so stopping
 * is simply posting an empty one.
 */
#include "processor/Audition.h"

#include "processor/PluginProcessor.h"

#include <algorithm>

namespace
{
    constexpr double kRateBeforePrepare = 48000.0;
    constexpr juce::uint8 kAuditionVelocity = 108;

    std::vector<PhraseNote> chord (std::initializer_list<int> notes, double lengthSeconds)
    {
        std::vector<PhraseNote> phrase;

        for (int note : notes)
            phrase.push_back ({ note, 0.0, lengthSeconds });

        return phrase;
    }

    void addNoteMessage (juce::MidiBuffer& midi, int note, bool on, int position) noexcept
    {
        const juce::uint8 message[] { (juce::uint8) (on ? 0x90 : 0x80),
                                      (juce::uint8) note,
                                      on ? kAuditionVelocity : (juce::uint8) 0 };
        midi.addEvent (message, (int) sizeof (message), position);
    }
}

std::vector<PhraseNote> phraseFor (const juce::String& category)
{
    if (category == "Bass")
        return { { 36, 0.0, 0.45 }, { 36, 0.5, 0.2 }, { 41, 0.75, 0.45 }, { 43, 1.25, 0.7 } };

    if (category == "FX")
        return { { 60, 0.0, 3.0 } };

    if (category == "Pad" || category == "Chord" || category == "Stab" || category == "Keys")
        return chord ({ 60, 64, 67, 71 }, 1.6);

    if (category == "Arp")
        return chord ({ 60, 63, 67 }, 1.8);

    return { { 60, 0.0, 0.22 }, { 63, 0.25, 0.22 }, { 67, 0.5, 0.22 },
             { 72, 0.75, 0.45 }, { 67, 1.25, 0.22 }, { 63, 1.5, 0.6 } };
}

void TonvaleProcessor::previewPhrase (const juce::String& category)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const double rate = getSampleRate() > 0.0 ? getSampleRate() : kRateBeforePrepare;
    std::vector<PreviewEvent> events;

    for (const auto& note : phraseFor (category))
    {
        // Times count samples from the phrase's start: at 48000 Hz the FX note of 3 seconds is
        // struck at 0 and released at 144000.
        events.push_back ({ (juce::int64) (note.start * rate), note.note, true });
        events.push_back ({ (juce::int64) ((note.start + note.length) * rate), note.note, false });
    }

    // A note that ends where the next one starts must be released before it is struck again.
    std::stable_sort (events.begin(), events.end(), [] (const PreviewEvent& a, const PreviewEvent& b)
    {
        return a.sample != b.sample ? a.sample < b.sample : (! a.on && b.on);
    });

    postPreview (events.data(), std::min ((int) events.size(), kMaxPreviewEvents));
}

void TonvaleProcessor::stopPreview()
{
    JUCE_ASSERT_MESSAGE_THREAD
    postPreview (nullptr, 0);
}

void TonvaleProcessor::postPreview (const PreviewEvent* events, int count)
{
    jassert (count >= 0 && count <= kMaxPreviewEvents);
    const juce::SpinLock::ScopedLockType lock (previewLock);
    // A stop arrives as a null pointer with count 0, an empty range that copies nothing; old
    // events stay in the array, and only the count marks what is valid.
    std::copy (events, events + count, previewQueue.begin());
    previewQueueCount = count;
    previewPending.store (true, std::memory_order_relaxed);
}

void TonvaleProcessor::playAudition (juce::MidiBuffer& midi, int numSamples, bool mayTakePhrase) noexcept
{
    // The lock orders the queue's contents; the flag only spares idle blocks the lock.
    if (mayTakePhrase && previewPending.load (std::memory_order_relaxed))
    {
        // The audio thread must not wait, so it only tries the lock. On failure the flag stays
        // set, the old phrase plays on, and a later block tries again.
        const juce::SpinLock::ScopedTryLockType lock (previewLock);

        if (lock.isLocked())
        {
            // Replacing the queue discards the note-offs still to come, so held notes are released
            // here, at the block's first sample, or they would hang.
            for (int note = 0; note < (int) previewNoteOn.size(); ++note)
            {
                if (previewNoteOn[(size_t) note] != 0)
                {
                    addNoteMessage (midi, note, false, 0);
                    previewNoteOn[(size_t) note] = 0;
                }
            }

            previewPlaying = previewQueue;
            previewPlayingCount = previewQueueCount;
            previewNext = 0;
            previewClock = 0;
            previewPending.store (false, std::memory_order_relaxed);
        }
    }

    while (previewNext < previewPlayingCount)
    {
        const auto& event = previewPlaying[(size_t) previewNext];

        // The block covers previewClock up to, but not including, previewClock + numSamples. With
        // the clock at 512 and 512 samples, an event at 1000 lands at position 488, while one at
        // 1024 waits for the next block.
        if (event.sample >= previewClock + numSamples)
            break;

        ++previewNext;
        const int note = event.note & 0x7f;
        addNoteMessage (midi, note, event.on, (int) std::max<juce::int64> (0, event.sample - previewClock));
        previewNoteOn[(size_t) note] = event.on ? 1 : 0;
    }

    previewClock += numSamples;
}
