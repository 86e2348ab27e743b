#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Only this many leading bytes of a file are searched for a frame-size announcement. */
constexpr size_t kFrameSizeHintSearchBytes = 65536;

/** The frame size announced by the first "clm " chunk whose text holds "<!>" within the first
    64 KiB of bytes: the decimal integer after the marker, saturated to the int range; 0 when no
    chunk announces one or the marker is followed by no digits. */
int findFrameSizeHint (const char* bytes, size_t numBytes) noexcept;

/** findFrameSizeHint over the first 64 KiB of file, read without loading the rest; 0 when the
    file cannot be read. Message thread; blocks on I/O. */
int readFrameSizeHint (const juce::File& file);
