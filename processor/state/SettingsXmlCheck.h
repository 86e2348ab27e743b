#pragma once

#include <juce_core/juce_core.h>

/**
    Checks the bytes of a settings file before the framework's XML reader sees them. The reader
    recurses once per nested element, so deep nesting overflows the stack; a document type
    declaration makes it expand entities and read other files named there; malformed UTF-8
    makes its strings step past their buffer. The file the framework writes has none of these.
*/
namespace SettingsXmlCheck
{
    /** Deepest nesting of elements accepted; the settings file has 4 at most. */
    inline constexpr int kMaxNesting = 32;

    /** Whether the bytes are safe for the framework's XML reader: well-formed UTF-8 without
        zero bytes (a UTF-8 byte-order mark allowed), starting with '<' after any white space,
        nesting elements at most kMaxNesting deep, with no document type declaration and no
        tag, comment or declaration left open. Says nothing of what the elements mean. Any
        thread. */
    bool isSafe (const juce::MemoryBlock& bytes);
}
