#pragma once

#include "processor/PluginProcessor.h"

#include <cstddef>
#include <cstdint>

/** The one processor every input of a fuzz run goes to, built on first use with the framework
    running and HOME in a fresh temporary folder, so no user file is read or written. */
TonvaleProcessor& fuzzProcessor();

/** A scratch folder inside that HOME, kept for the whole run. */
juce::File fuzzScratchFolder();

/** Plays middle C through processor for one block of 256 samples, from its first sample to its
    last, and stops the run on any output sample that is not finite. */
void fuzzPlayNote (TonvaleProcessor& processor);

/** The input bytes as text, malformed UTF-8 replaced as every file read does. */
juce::String fuzzText (const uint8_t* data, size_t size);
