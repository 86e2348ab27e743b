/*
 * Reads a regular file whole into memory under a byte bound, checking its type before opening and
 * its byte count afterwards.
 */
#include "processor/library/BoundedFileRead.h"

#include "processor/library/RegularFileInput.h"

#include <filesystem>
#include <system_error>

BoundedFileRead readFileBounded (const juce::File& file, size_t maxBytes)
{
    using Outcome = BoundedFileRead::Outcome;
    std::error_code error;

    if (! std::filesystem::is_regular_file (std::filesystem::path (file.getFullPathName().toStdString()), error))
        return { Outcome::notRegular, {} };

    const auto in = openRegularFile (file);

    if (in == nullptr)
        return { Outcome::unreadable, {} };

    BoundedFileRead result { Outcome::read, {} };
    // The extra byte tells a full file from a larger one: with maxBytes 8, a 9-byte file yields 9
    // bytes and is refused.
    in->readIntoMemoryBlock (result.bytes, (ssize_t) maxBytes + 1);

    if (result.bytes.getSize() > maxBytes)
        return { Outcome::tooLarge, {} };

    // Fewer bytes than the file held when opened means a read failed part-way.
    if ((juce::int64) result.bytes.getSize() != in->getTotalLength())
        return { Outcome::unreadable, {} };

    return result;
}
