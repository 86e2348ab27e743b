#include "processor/library/BoundedFileRead.h"

#include <filesystem>
#include <system_error>

BoundedFileRead readFileBounded (const juce::File& file, size_t maxBytes)
{
    using Outcome = BoundedFileRead::Outcome;
    std::error_code error;

    if (! std::filesystem::is_regular_file (std::filesystem::path (file.getFullPathName().toStdString()), error))
        return { Outcome::notRegular, {} };

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return { Outcome::unreadable, {} };

    BoundedFileRead result { Outcome::read, {} };
    in.readIntoMemoryBlock (result.bytes, (ssize_t) maxBytes + 1);

    if (in.getStatus().failed())
        return { Outcome::unreadable, {} };

    if (result.bytes.getSize() > maxBytes)
        return { Outcome::tooLarge, {} };

    return result;
}
