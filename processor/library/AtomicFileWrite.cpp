#include "processor/library/AtomicFileWrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr const char* temporarySuffix = ".tmp";

    /** The temporary's name for target before any number that keeps it apart from a leftover. */
    juce::String temporaryStem (const juce::File& target)
    {
        return "." + target.getFileName();
    }

    /** Writes every byte to a new file, syncs and closes it: the error number of the step that
        failed, or 0. Plain POSIX calls, since the framework's stream reports no error when the
        disk fills during its last write. */
    int writeAndSync (const juce::File& file, const char* bytes, size_t numBytes)
    {
        const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (descriptor < 0)
            return errno;

        int error = 0;

        for (size_t done = 0; done < numBytes && error == 0;)
        {
            const auto n = ::write (descriptor, bytes + done, numBytes - done);

            if (n > 0)
                done += (size_t) n;
            else if (n == 0 || errno != EINTR)
                error = n == 0 ? EIO : errno;
        }

        // A file system that allocates late reports a full disk only here; and a crash after the
        // rename must not leave an empty target behind.
        if (error == 0 && ::fsync (descriptor) != 0)
            error = errno;

        if (::close (descriptor) != 0 && error == 0)
            error = errno;

        return error;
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

    int renameOver (const juce::File& from, const juce::File& to)
    {
        // rename() replaces the target in one step; juce::File::moveFileTo deletes it first.
        std::error_code error;
        std::filesystem::rename (std::filesystem::path (from.getFullPathName().toStdString()),
                                 std::filesystem::path (to.getFullPathName().toStdString()),
                                 error);
        return error.value();
    }

    /** The file a chain of links ends at (or the target itself); a renamed temporary would
        otherwise replace the link. */
    juce::File resolveLinks (const juce::File& target)
    {
        std::error_code error;
        const auto resolved = std::filesystem::weakly_canonical (std::filesystem::path (target.getFullPathName().toStdString()), error);
        return error ? target : juce::File (juce::String (resolved.string()));
    }

    int writeRawAtomically (const juce::File& link, const char* bytes, size_t numBytes)
    {
        const auto target = resolveLinks (link);

        if (target.isDirectory())
            return EISDIR;

        const auto temp = target.getSiblingFile (temporaryStem (target) + temporarySuffix).getNonexistentSibling (false);
        auto error = writeAndSync (temp, bytes, numBytes);

        if (error == 0 && ! holdsExactly (temp, bytes, numBytes))
            error = EIO;

        if (error == 0)
            error = renameOver (temp, target);

        if (error != 0)
            temp.deleteFile();

        return error;
    }
}

bool writeFileAtomically (const juce::File& target, const juce::String& text)
{
    return writeFileAtomicallyReportingError (target, text) == 0;
}

bool writeDataAtomically (const juce::File& target, const juce::MemoryBlock& bytes)
{
    // An empty block has no data pointer; keep one even for no bytes.
    return writeRawAtomically (target, bytes.isEmpty() ? "" : static_cast<const char*> (bytes.getData()), bytes.getSize()) == 0;
}

int writeFileAtomicallyReportingError (const juce::File& target, const juce::String& text)
{
    return writeRawAtomically (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void removeLeftoverTemporaries (const juce::File& target)
{
    const auto resolved = resolveLinks (target);
    const auto stem = temporaryStem (resolved);

    // The temporary's name, with the number getNonexistentSibling may have put before the suffix.
    for (const auto& file : resolved.getParentDirectory().findChildFiles (juce::File::findFiles, false, stem + "*" + temporarySuffix))
        if (file.getFileName().fromFirstOccurrenceOf (stem, false, false).upToLastOccurrenceOf (temporarySuffix, false, false).containsOnly ("0123456789"))
            file.deleteFile();
}
