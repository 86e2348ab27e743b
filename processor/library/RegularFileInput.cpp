/*
 * Checks a path with stat, opens it, puts the same question to the descriptor with fstat, and
 * wraps that descriptor in a juce stream. The size fstat reports becomes the stream's length for
 * its whole life, while reads go through pread at the stream's own position, leaving the
 * descriptor's file offset unused. Until the stream exists, openRegularFile closes the descriptor
 * on failure; after that the destructor does.
 */
#include "processor/library/RegularFileInput.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Reads an open regular file by position, closing it when destroyed. */
    class DescriptorInputStream final : public juce::InputStream
    {
    public:
        DescriptorInputStream (int openDescriptor, juce::int64 numBytes) noexcept
            : descriptor (openDescriptor), size (numBytes) {}

        ~DescriptorInputStream() override { ::close (descriptor); }

        juce::int64 getTotalLength() override { return size; }
        bool isExhausted() override { return position >= size; }
        juce::int64 getPosition() override { return position; }

        bool setPosition (juce::int64 newPosition) override
        {
            // A negative position is clamped to 0 and reported as false; one past size is kept as
            // given, so isExhausted turns true.
            position = juce::jmax (juce::int64 { 0 }, newPosition);
            return newPosition >= 0;
        }

        int read (void* destBuffer, int maxBytesToRead) override
        {
            auto* dest = static_cast<char*> (destBuffer);
            int total = 0;

            while (total < maxBytesToRead)
            {
                const auto n = ::pread (descriptor, dest + total, (size_t) (maxBytesToRead - total), (off_t) position);

                if (n < 0 && errno == EINTR)
                    continue;

                // 0 means the end of the file and a negative value an error; either way the bytes
                // gathered so far are returned.
                if (n <= 0)
                    break;

                total += (int) n;
                position += n;
            }

            return total;
        }

    private:
        const int descriptor;
        const juce::int64 size;
        juce::int64 position = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DescriptorInputStream)
    };

    bool isRegular (const struct stat& info) noexcept
    {
        return S_ISREG (info.st_mode);
    }
}

std::unique_ptr<juce::InputStream> openRegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat info {};

    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || ! isRegular (info))
        return {};

    // O_NONBLOCK keeps the open from waiting should a FIFO have taken the file's place since the
    // check; it changes nothing for a regular file's reads.
    const int descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (descriptor < 0)
        return {};

    // fstat overwrites info, so the size given to the stream belongs to the opened file rather
    // than to the path checked earlier.
    if (::fstat (descriptor, &info) != 0 || ! isRegular (info))
    {
        ::close (descriptor);
        return {};
    }

    return std::make_unique<DescriptorInputStream> (descriptor, (juce::int64) info.st_size);
}
