#include "processor/library/AtomicFileWrite.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
    bool writeAndFlush (const juce::File& file, const char* bytes, size_t numBytes)
    {
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        // JUCE's flush syncs the file to disk on POSIX, so a crash after the rename cannot leave
        // an empty target behind.
        const bool written = out.write (bytes, numBytes);
        out.flush();
        return written && out.getStatus().wasOk();
    }

    bool holdsExactly (const juce::File& file, const char* bytes, size_t numBytes)
    {
        if (file.getSize() != (juce::int64) numBytes)
            return false;

        juce::MemoryBlock readBack;

        return file.loadFileAsData (readBack)
            && readBack.getSize() == numBytes
            && (numBytes == 0 || std::memcmp (readBack.getData(), bytes, numBytes) == 0);
    }

    bool renameOver (const juce::File& from, const juce::File& to)
    {
        // rename() replaces the target in one step; juce::File::moveFileTo deletes it first.
        std::error_code error;
        std::filesystem::rename (std::filesystem::path (from.getFullPathName().toStdString()),
                                 std::filesystem::path (to.getFullPathName().toStdString()),
                                 error);
        return ! error;
    }

    /** The file a chain of links ends at (or the target itself); a renamed temporary would
        otherwise replace the link. */
    juce::File resolveLinks (const juce::File& target)
    {
        std::error_code error;
        const auto resolved = std::filesystem::weakly_canonical (std::filesystem::path (target.getFullPathName().toStdString()), error);
        return error ? target : juce::File (juce::String (resolved.string()));
    }

    bool writeRawAtomically (const juce::File& link, const char* bytes, size_t numBytes)
    {
        const auto target = resolveLinks (link);

        if (target.isDirectory())
            return false;

        const auto temp = target.getSiblingFile ("." + target.getFileName() + ".tmp").getNonexistentSibling (false);

        if (writeAndFlush (temp, bytes, numBytes) && holdsExactly (temp, bytes, numBytes) && renameOver (temp, target))
            return true;

        temp.deleteFile();
        return false;
    }
}

bool writeFileAtomically (const juce::File& target, const juce::String& text)
{
    return writeRawAtomically (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool writeDataAtomically (const juce::File& target, const juce::MemoryBlock& bytes)
{
    // An empty block has no data pointer; the stream wants one even for no bytes.
    return writeRawAtomically (target, bytes.isEmpty() ? "" : static_cast<const char*> (bytes.getData()), bytes.getSize());
}
