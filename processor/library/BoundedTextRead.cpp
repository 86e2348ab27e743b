#include "processor/library/BoundedTextRead.h"

#include "processor/library/BoundedFileRead.h"
#include "processor/state/Utf8Text.h"

std::optional<juce::String> readTextBounded (const juce::File& file, size_t maxBytes)
{
    const auto read = readFileBounded (file, maxBytes);

    if (read.outcome != BoundedFileRead::Outcome::read)
        return std::nullopt;

    const auto& bytes = read.bytes;

    // UTF-16 text (with its byte-order mark) goes through the framework's reader; everything else
    // is UTF-8 and goes through the checked decoder, since malformed UTF-8 is outside input.
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    const bool utf16 = bytes.getSize() >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff));

    if (utf16)
        return juce::MemoryInputStream (bytes, false).readEntireStreamAsString();

    const bool utf8Mark = bytes.getSize() >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf;
    const size_t skip = utf8Mark ? 3 : 0;
    return textFromUtf8Bytes (data + skip, bytes.getSize() - skip);
}
