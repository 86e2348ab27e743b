#pragma once

#include <juce_core/juce_core.h>

/**
    The processor state as the standalone host keeps it in its settings file: the framework's
    memory-block text encoding (`juce::MemoryBlock::toBase64Encoding`), a decimal size, a dot and
    six bits of data per character. The framework's decoder trusts the size (a negative one, or
    one past 2^31, aborts the program), so the text is checked here before it reaches it.
*/
namespace SavedStateText
{
    /** Largest state, in bytes, that is kept or loaded: about four times the largest the
        program writes (three full user tables take about 4.2 MB). */
    inline constexpr size_t kMaxBytes = 16 * 1024 * 1024;

    /** Whether text is the whole encoding of at most maxBytes bytes: the size in decimal digits
        alone, a dot, then exactly as many characters of the encoding's alphabet as that many
        bytes take. Any thread. */
    bool isWhole (const juce::String& text, size_t maxBytes = kMaxBytes);
}
