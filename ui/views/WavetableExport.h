#pragma once

#include "engine/wavetable/WavetableData.h"

#include <juce_core/juce_core.h>

/** Writing a wavetable as a WAV file: mono 32-bit float at 44100 Hz, its frames back to back
    with no marker, so that the import reads it back frame for frame. Message thread. */
namespace ui
{
    /** The file the export dialog proposes: the table's name, made a file name by the one
        sanitising function that every typed name goes through, plus ".wav" in the user's Music
        folder. */
    juce::File defaultExportFile (const juce::String& tableName);

    /** The whole WAV file of table, in memory; empty when the framework makes no writer. */
    juce::MemoryBlock wavetableWavBytes (const tvl::WavetableData& table);

    /** Writes table to target through a checked temporary file renamed over it, making target's
        folder first when it is missing; on failure leaves any old target as it was and returns
        "Could not write " + the file's name, with the reason when one shows. Blocks on I/O. */
    juce::Result exportWavetable (const tvl::WavetableData& table, const juce::File& target);
}
