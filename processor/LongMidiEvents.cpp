#include "processor/LongMidiEvents.h"

#include <algorithm>

namespace
{
    // A juce::MidiMessage holds up to this many bytes without a heap block of its own.
    constexpr int kLongestInlineEvent = 8;
}

void dropLongMidiEvents (juce::MidiBuffer& midi, juce::MidiBuffer& scratch) noexcept
{
    const auto isLong = [] (const juce::MidiMessageMetadata& event) { return event.numBytes > kLongestInlineEvent; };

    if (std::none_of (midi.begin(), midi.end(), isLong))
        return;

    scratch.clear();

    for (const auto event : midi)
        if (! isLong (event))
            scratch.addEvent (event.data, event.numBytes, event.samplePosition);

    // Clearing keeps midi's storage, which held more than the events that go back.
    midi.clear();

    for (const auto event : scratch)
        midi.addEvent (event.data, event.numBytes, event.samplePosition);

    scratch.clear();
}
