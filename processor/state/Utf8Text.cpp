/*
 * Decides which bytes form well-formed UTF-8 and either repairs or refuses the rest. Both public
 * functions step through the input with sequenceLength, so they agree on what is malformed.
 */
#include "processor/state/Utf8Text.h"

#include <string>

namespace
{
    /** The length of the well-formed sequence at p (RFC 3629: no overlong forms, no surrogates,
        nothing past U+10FFFF), or 0 when it is malformed or cut off by end. */
    size_t sequenceLength (const unsigned char* p, const unsigned char* end) noexcept
    {
        const unsigned c = p[0];

        if (c < 0x80)
            return 1;

        size_t length = 0;
        unsigned low = 0x80, high = 0xbf;   // range of the second byte

        // The 0xed case must stand before the wider 0xe1 to 0xef one. The narrowed second byte
        // rejects e0 80 80 (overlong), ed a0 80 (U+D800) and f4 90 80 80 (U+110000).
        if (c >= 0xc2 && c <= 0xdf)       length = 2;
        else if (c == 0xe0)               { length = 3; low = 0xa0; }
        else if (c == 0xed)               { length = 3; high = 0x9f; }
        else if (c >= 0xe1 && c <= 0xef)  length = 3;
        else if (c == 0xf0)               { length = 4; low = 0x90; }
        else if (c == 0xf4)               { length = 4; high = 0x8f; }
        else if (c >= 0xf1 && c <= 0xf3)  length = 4;
        else                              return 0;

        // The size test comes first, so p[1] is read only when the buffer holds it.
        if ((size_t) (end - p) < length || p[1] < low || p[1] > high)
            return 0;

        for (size_t i = 2; i < length; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return 0;

        return length;
    }
}

juce::String textFromUtf8Bytes (const void* data, size_t numBytes)
{
    const auto* p = static_cast<const unsigned char*> (data);
    const auto* end = p + numBytes;
    std::string clean;
    clean.reserve (numBytes);

    while (p < end && *p != 0)
    {
        if (const auto length = sequenceLength (p, end))
        {
            clean.append (reinterpret_cast<const char*> (p), length);
            p += length;
        }
        else
        {
            // Only one byte is skipped, so a valid character right after is kept: e2 82 41 gives
            // two U+FFFD and then "A".
            clean += "\xef\xbf\xbd";
            ++p;
        }
    }

    return juce::String::fromUTF8 (clean.data(), (int) clean.size());
}

bool isWellFormedUtf8 (const void* data, size_t numBytes) noexcept
{
    const auto* p = static_cast<const unsigned char*> (data);
    const auto* end = p + numBytes;

    while (p < end)
    {
        // sequenceLength accepts a zero byte as a single character, so zero is refused here.
        const auto length = *p != 0 ? sequenceLength (p, end) : 0;

        if (length == 0)
            return false;

        p += length;
    }

    return true;
}
