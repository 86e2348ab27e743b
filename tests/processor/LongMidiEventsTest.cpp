/*
 * Checks that dropLongMidiEvents removes events over eight bytes from a MIDI buffer and leaves the
 * others with their positions, bytes and order. Events are turned from plain structs into a buffer
 * and back, so input and result compare as vectors. One scratch buffer is reserved up front and
 * reused by the cases, as the function needs it to be handed in.
 */
#include "processor/LongMidiEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Owns a copy of its bytes, because the iterator's data pointer refers to memory inside the
    // MidiBuffer.
    struct Event
    {
        int position;
        std::vector<juce::uint8> bytes;

        bool operator== (const Event&) const = default;
    };

    std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
    {
        std::vector<Event> events;

        for (const auto event : midi)
            events.push_back ({ event.samplePosition, { event.data, event.data + event.numBytes } });

        return events;
    }

    // Events at equal positions stay in the order they are added.
    juce::MidiBuffer bufferOf (const std::vector<Event>& events)
    {
        juce::MidiBuffer midi;

        for (const auto& event : events)
            midi.addEvent (event.bytes.data(), (int) event.bytes.size(), event.position);

        return midi;
    }
}

TEST (LongMidiEvents, DropsOnlyEventsLongerThanEightBytesAndKeepsTheOrder)
{
    const Event noteOn { 0, { 0x90, 60, 100 } };
    const Event eightByteSysEx { 5, { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x02, 0x03, 0xf7 } };
    // One byte over the limit, at the same position as the controller: removing it must not take
    // its neighbour along.
    const Event nineByteSysEx { 10, { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x02, 0x03, 0x04, 0xf7 } };
    const Event controller { 10, { 0xb0, 1, 64 } };
    const Event longSysEx { 20, std::vector<juce::uint8> (300, 0x11) };
    const Event noteOff { 30, { 0x80, 60, 0 } };

    struct Case { const char* name; std::vector<Event> in, expected; };
    const Case cases[] {
        { "mixed", { noteOn, eightByteSysEx, nineByteSysEx, controller, longSysEx, noteOff },
                   { noteOn, eightByteSysEx, controller, noteOff } },
        { "nothing long", { noteOn, controller, noteOff }, { noteOn, controller, noteOff } },
        { "only long", { nineByteSysEx, longSysEx }, {} },
        { "empty", {}, {} },
    };

    juce::MidiBuffer scratch;
    scratch.ensureSize ((size_t) kShortMidiScratchBytes);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto midi = bufferOf (c.in);
        dropLongMidiEvents (midi, scratch);
        EXPECT_EQ (eventsOf (midi), c.expected);
        // The scratch buffer must come back empty, ready for the next call.
        EXPECT_TRUE (scratch.isEmpty());
    }
}
