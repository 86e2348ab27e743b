#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The file's text (UTF-16 with its byte-order mark, else UTF-8 with malformed bytes replaced as
    textFromUtf8Bytes does), or nothing when it is no regular file (openRegularFile), cannot be
    opened or holds more than maxBytes bytes.
    Never reads more than maxBytes + 1 bytes, whatever size the file claims. Blocks on I/O. */
std::optional<juce::String> readTextBounded (const juce::File& file, size_t maxBytes);
