/*
 * Walks the text once, reading the size, then the dot, then counting characters to compare with
 * what that size needs.
 */
#include "processor/state/SavedStateText.h"

namespace
{
    bool isEncodingCharacter (juce::juce_wchar c) noexcept
    {
        // The alphabet of MemoryBlock::toBase64Encoding, which is not standard Base64's.
        return c == '.' || c == '+' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }
}

bool SavedStateText::isWhole (const juce::String& text, size_t maxBytes)
{
    auto p = text.getCharPointer();
    size_t numBytes = 0;
    int numDigits = 0;

    for (; *p >= '0' && *p <= '9'; ++p, ++numDigits)
    {
        numBytes = numBytes * 10 + (size_t) (*p - '0');

        if (numBytes > maxBytes)
            return false;
    }

    if (numDigits == 0 || *p != '.')
        return false;

    size_t numCharacters = 0;

    for (++p; ! p.isEmpty(); ++p, ++numCharacters)
        if (! isEncodingCharacter (*p))
            return false;

    // Rounds up to whole characters: 1 byte is 8 bits and takes 2, while 3 bytes fill exactly 4.
    return numCharacters == (numBytes * 8 + 5) / 6;
}
