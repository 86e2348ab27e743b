#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** A stream over file when it is a regular file, following links; nullptr for anything else (a
    FIFO, socket or device) and when it cannot be opened. The type is checked before anything
    opens the file, since opening a FIFO waits for a writer and opening a device may act on it,
    and again on what was opened, which is opened without waiting, so a file swapped between the
    two checks is refused too. Any thread; blocks on I/O. */
std::unique_ptr<juce::InputStream> openRegularFile (const juce::File& file);
