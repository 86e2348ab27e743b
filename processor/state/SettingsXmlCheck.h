#pragma once

#include <juce_core/juce_core.h>

/**
    Checks the bytes of a settings file before the framework's XML reader sees them. The reader
    recurses once per nested element, so deep nesting overflows the stack; a document type
    declaration makes it expand entities and read other files named there; malformed UTF-8
    makes its strings step past their buffer; at each character reference ("&lt;") it copies the
    whole text read so far, so a few hundred thousand of them take minutes; and the settings'
    store looks each value up one by one as it adds it, so a million values take minutes too; a
    processing instruction inside the document, text after it, loops it for ever. The file the
    framework writes has none of these. The same checks hold for the XML text a value holds (the device set-up).
*/
namespace SettingsXmlCheck
{
    /** Deepest nesting of elements accepted; the settings file has 4 at most. */
    inline constexpr int kMaxNesting = 32;

    /** Most elements accepted; the settings file has a dozen or so, and one more for each MIDI
        input the device set-up names. */
    inline constexpr int kMaxElements = 1000;

    /** Most character references accepted; the framework writes one for each '&', '<', '>' or
        quote in a name or a path, and 64 of them cost a 32 MB file well under a second. */
    inline constexpr int kMaxReferences = 64;

    /** Whether the bytes are safe for the framework's XML reader: well-formed UTF-8 without
        zero bytes (a UTF-8 byte-order mark allowed), starting with '<' after any white space,
        nesting elements at most kMaxNesting deep, at most kMaxElements of them, at most
        kMaxReferences character references, with no document type declaration, no processing
        instruction after the first element's start, and no tag, comment or declaration left
        open. Says nothing of what the elements mean. Any thread. */
    bool isSafe (const juce::MemoryBlock& bytes);
}
