#include "processor/import/FrameSizeHint.h"

#include "processor/library/RegularFileInput.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace
{
    constexpr std::string_view kChunkId { "clm ", 4 };
    constexpr std::string_view kMarker { "<!>", 3 };

    // The chunk text starts after the identifier and the 4-byte size, and is read up to its
    // first zero byte, at most this long.
    constexpr size_t kTextOffset = 8;
    constexpr size_t kMaxTextBytes = 32;

    // Offsets 12 to W - 17 are searched: past a RIFF or FORM header, and never so near the end
    // that a whole identifier, size and some text could not fit.
    constexpr size_t kFirstOffset = 12;
    constexpr size_t kTailReserve = 17;
    constexpr size_t kMinBytes = kFirstOffset + kTailReserve;

    bool isBlank (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }

    int parseLeadingInt (std::string_view text) noexcept
    {
        size_t i = 0;

        while (i < text.size() && isBlank (text[i]))
            ++i;

        bool negative = false;

        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';

        long long value = 0;

        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = std::min (value * 10 + (text[i] - '0'), (long long) INT_MAX);

        return (int) (negative ? -value : value);
    }
}

int findFrameSizeHint (const char* bytes, size_t numBytes) noexcept
{
    const size_t w = std::min (numBytes, kFrameSizeHintSearchBytes);

    if (bytes == nullptr || w < kMinBytes)
        return 0;

    for (size_t p = kFirstOffset; p <= w - kTailReserve; ++p)
    {
        if (std::memcmp (bytes + p, kChunkId.data(), kChunkId.size()) != 0)
            continue;

        const size_t start = p + kTextOffset;
        const size_t limit = std::min (start + kMaxTextBytes, w);
        const std::string_view window (bytes + start, limit - start);
        const std::string_view text = window.substr (0, window.find ('\0'));
        const size_t marker = text.find (kMarker);

        if (marker != std::string_view::npos)
            return parseLeadingInt (text.substr (marker + kMarker.size()));
    }

    return 0;
}

int readFrameSizeHint (const juce::File& file)
{
    const auto in = openRegularFile (file);

    if (in == nullptr)
        return 0;

    juce::MemoryBlock head;
    in->readIntoMemoryBlock (head, (ssize_t) kFrameSizeHintSearchBytes);
    return findFrameSizeHint (static_cast<const char*> (head.getData()), head.getSize());
}
