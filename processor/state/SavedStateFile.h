#pragma once

#include <juce_core/juce_core.h>

/** What the Options menu's "Load a saved state..." read: the file's bytes, or why there are
    none, in words for the user. */
struct SavedStateFile
{
    juce::MemoryBlock bytes;
    juce::String error;   ///< empty when bytes holds the whole file
};

/** Reads a saved state file of at most SavedStateText::kMaxBytes bytes. A larger file is
    refused after reading no more than that, and a FIFO or device is never opened. Message
    thread; blocks on I/O. */
SavedStateFile readSavedStateFile (const juce::File& file);
