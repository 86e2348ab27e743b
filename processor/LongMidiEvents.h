#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Room given to the scratch buffer of dropLongMidiEvents, in bytes: thousands of events, far
    beyond what a device sends within one block. */
inline constexpr int kShortMidiScratchBytes = 65536;

/** Removes from midi every event longer than eight bytes (system-exclusive data, which the
    synthesizer does not play), keeping the others in order. The keyboard state turns each
    event into a juce::MidiMessage, which allocates for those; without them its pass allocates
    nothing. scratch is a work area given kShortMidiScratchBytes of room beforehand; midi never
    grows. Audio thread. */
void dropLongMidiEvents (juce::MidiBuffer& midi, juce::MidiBuffer& scratch) noexcept;
