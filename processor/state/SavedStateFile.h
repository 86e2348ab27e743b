#pragma once

#include <juce_core/juce_core.h>

class TonvaleProcessor;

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

/** Loads file into processor as the host restores a state, and returns why it did not, in
    words for the user: readSavedStateFile's refusal, or "<name> is not a saved sound" when the
    processor refused the contents and kept its sound. Empty when the sound was loaded. Message
    thread; blocks on I/O. */
juce::String loadSavedStateFile (TonvaleProcessor& processor, const juce::File& file);
