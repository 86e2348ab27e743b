#pragma once

#include <juce_core/juce_core.h>

/** The bytes up to the first zero (or all numBytes) as text, each byte that is not part of a
    well-formed UTF-8 sequence replaced by U+FFFD. The framework's own UTF-8 strings step past
    their buffer on malformed input, so bytes from outside reach a juce::String only through
    here. Any thread; allocates. */
juce::String textFromUtf8Bytes (const void* data, size_t numBytes);

/** Whether the bytes are well-formed UTF-8 (as textFromUtf8Bytes judges it) and hold no zero
    byte, so that the framework's own reading of them is safe. Any thread. */
bool isWellFormedUtf8 (const void* data, size_t numBytes) noexcept;
