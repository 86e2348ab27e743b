#pragma once

#include <juce_core/juce_core.h>

/** A file's bytes read with a bound, or why there are none. */
struct BoundedFileRead
{
    enum class Outcome
    {
        read,         ///< bytes holds the whole file
        notRegular,   ///< missing, or a folder, FIFO, socket or device: never opened
        unreadable,   ///< could not be opened or read
        tooLarge      ///< holds more than the bound
    };

    Outcome outcome = Outcome::notRegular;
    juce::MemoryBlock bytes;   ///< empty unless outcome is read
};

/** Reads file whole when it is a regular file of at most maxBytes bytes. A FIFO or device is
    never opened (openRegularFile), and never more than maxBytes + 1 bytes are read,
    whatever size the file claims. Blocks on I/O. */
BoundedFileRead readFileBounded (const juce::File& file, size_t maxBytes);
