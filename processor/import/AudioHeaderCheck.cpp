/*
 * Walks the chunks of a WAV, RF64 or AIFF stream and returns how many frames its header and size
 * bear out, or nothing to refuse it. checkAudioHeader picks the check from the first four bytes.
 * Each check validates the format chunk and divides the data bytes by the bytes per frame. Other
 * file types, and Ogg inside WAV, return kNoLimit. ChunkWalk reads headers only, so a check must
 * move the stream to the next chunk itself before it calls next again.
 */
#include "processor/import/AudioHeaderCheck.h"

#include <algorithm>
#include <limits>

namespace
{
    constexpr auto kNoLimit = std::numeric_limits<juce::int64>::max();

    // A real file has a handful of chunks; walking more would only let a crafted file of tiny
    // chunks keep the import busy.
    constexpr int kMaxChunks = 4096;

    // Puts the first character in the lowest byte to match readInt, which is little-endian.
    // Identifiers in AIFF files are therefore read with readInt too, although their numbers are
    // big-endian.
    constexpr juce::uint32 fourCC (const char (&id)[5]) noexcept
    {
        return (juce::uint32) (unsigned char) id[0] | ((juce::uint32) (unsigned char) id[1] << 8)
             | ((juce::uint32) (unsigned char) id[2] << 16) | ((juce::uint32) (unsigned char) id[3] << 24);
    }

    bool isSupportedSampleSize (int bits, bool isFloat) noexcept
    {
        return isFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    }

    bool isSupportedLayout (int numChannels, double sampleRate) noexcept
    {
        return numChannels >= 1 && numChannels <= kMaxImportChannels
            && sampleRate >= 1.0 && sampleRate <= kMaxImportSampleRate;
    }

    /** A chunk's identifier and where its body lies, padding left out. */
    struct Chunk
    {
        juce::uint32 id = 0;
        juce::int64 start = 0, end = 0;
    };

    /** Reads chunk headers one after another up to end. */
    struct ChunkWalk
    {
        juce::InputStream& in;
        juce::int64 end;
        bool bigEndian;
        int numChunks = 0;
        bool overrun = false;   ///< stopped at kMaxChunks, not at the end

        /** The next chunk's header; false after the last, or when there are too many. */
        bool next (Chunk& chunk)
        {
            // An identifier and a length take 8 bytes; a shorter remainder ends the walk as a
            // normal end.
            if (in.getPosition() + 8 > end)
                return false;

            // Exactly kMaxChunks headers are accepted. Callers must look at overrun after the
            // loop, because false alone reads like the end of the file.
            if (++numChunks > kMaxChunks)
            {
                overrun = true;
                return false;
            }

            chunk.id = (juce::uint32) in.readInt();
            const auto length = (juce::uint32) (bigEndian ? in.readIntBigEndian() : in.readInt());
            chunk.start = in.getPosition();
            // The length is unsigned and widened to 64 bits, so even 0xffffffff puts end after
            // start, never before it.
            chunk.end = chunk.start + (juce::int64) length;
            return true;
        }
    };

    /** The format chunk's figures, once they have passed. */
    struct Layout
    {
        int bytesPerFrame = 0;
    };

    /** A WAV format chunk at the stream's position; nothing when it fails; a layout of 0 bytes
        per frame for Ogg Vorbis inside WAV, which the Ogg reader decodes and checks. */
    std::optional<Layout> readWavFormat (juce::InputStream& in, juce::uint32 length)
    {
        // The fields read below take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
        if (length < 16)
            return std::nullopt;

        const auto format = (juce::uint16) in.readShort();
        const int numChannels = (juce::uint16) in.readShort();
        const int sampleRate = in.readInt();
        in.skipNextBytes (4);   // bytes per second: the readers use it only for sizes we refuse
        const int blockAlign = (juce::uint16) in.readShort();
        const int bits = (juce::uint16) in.readShort();

        if (format == 0x674f || format == 0x6750 || format == 0x6751 || format == 0x676f || format == 0x6770 || format == 0x6771)
            return Layout {};

        bool isFloat = format == 3;

        if (format == 0xfffe)
        {
            // 16 bytes are read by now; 8 more lead to the GUID at offset 24, whose 16 bytes end
            // at 40.
            if (length < 40)
                return std::nullopt;

            in.skipNextBytes (8);
            isFloat = in.readInt() == 3;   // the sub-format GUID's first field
        }
        else if (format != 1 && format != 3)
        {
            return std::nullopt;
        }

        // Frames must be tightly packed: 24-bit stereo has to declare 2 * 24 / 8 = 6 bytes, and 8
        // is refused. What passes has at least 1 byte per frame, which leaves 0 free to mark Ogg.
        if (! isSupportedLayout (numChannels, sampleRate) || ! isSupportedSampleSize (bits, isFloat)
            || blockAlign != numChannels * bits / 8)
            return std::nullopt;

        return Layout { blockAlign };
    }

    std::optional<juce::int64> checkWav (juce::InputStream& in, bool isRF64)
    {
        const auto fileSize = in.getTotalLength();
        const auto riffLength = (juce::uint32) in.readInt();

        if (in.readInt() != (int) fourCC ("WAVE"))
            return std::nullopt;

        // The RIFF length leaves out the file's first 8 bytes, and a file cut short ends sooner.
        // For RF64 that length is ignored.
        juce::int64 end = isRF64 ? fileSize : std::min<juce::int64> (fileSize, 8 + (juce::int64) riffLength);
        juce::int64 rf64DataLength = -1;

        if (isRF64)
        {
            if (in.readInt() != (int) fourCC ("ds64") || (juce::uint32) in.readInt() < 28)
                return std::nullopt;

            in.skipNextBytes (8);
            rf64DataLength = in.readInt64();

            if (rf64DataLength < 0)
                return std::nullopt;

            // Back to the first chunk, so that the walk steps over ds64 like any other.
            in.setPosition (12);
        }

        std::optional<Layout> layout;
        juce::int64 dataStart = -1, dataLength = 0;
        ChunkWalk walk { in, end, false };
        Chunk chunk;

        while (walk.next (chunk))
        {
            const auto length = chunk.end - chunk.start;

            if (chunk.id == fourCC ("data"))
            {
                dataStart = chunk.start;
                // A 64-bit length of 0 falls back to the chunk's own length.
                dataLength = isRF64 && rf64DataLength > 0 ? rf64DataLength : length;

                // Nothing is read past the data, which may be cut short.
                if (dataStart + dataLength >= end)
                    break;

                // Chunks start at even offsets, so an odd length is followed by a padding byte.
                // The walk goes on because the format chunk may come after the data.
                in.setPosition (dataStart + dataLength + (dataLength & 1));
                continue;
            }

            // The readers allocate what other chunks declare, so each must fit in the file.
            if (chunk.end + (length & 1) > fileSize + 1)
                return std::nullopt;

            if (chunk.id == fourCC ("fmt "))
            {
                layout = readWavFormat (in, (juce::uint32) length);

                if (! layout)
                    return std::nullopt;
            }

            // Set from the chunk's end, so it does not matter how much of the body was read.
            in.setPosition (chunk.end + (length & 1));
        }

        if (walk.overrun)
            return std::nullopt;

        // A missing format or data chunk means no frames, not a refusal.
        if (! layout || dataStart < 0)
            return juce::int64 { 0 };

        // Must come before the division below, which would otherwise divide by 0.
        if (layout->bytesPerFrame == 0)
            return kNoLimit;

        // Only bytes present count: data declared as 4000 bytes from offset 44 of a 1044-byte file
        // gives 1000 bytes, or 250 frames of 4 bytes.
        return std::clamp<juce::int64> (std::min (dataLength, fileSize - dataStart), 0, kNoLimit) / layout->bytesPerFrame;
    }

    /** The rate of an 80-bit extended float, in the readers' own decoding: only whole rates from
        1 Hz to 2^31 are representable there. */
    std::optional<double> readAiffRate (juce::InputStream& in)
    {
        unsigned char bytes[10] {};

        if (in.read (bytes, 10) != 10 || bytes[0] != 0x40 || bytes[1] > 0x1c)
            return std::nullopt;

        const auto mantissa = juce::ByteOrder::bigEndianInt (bytes + 2);
        // The check above keeps the exponent within 0x4000 to 0x401c, so the shift is 30 down to
        // 2. For 44100 Hz the exponent is 0x400e and the mantissa 0xAC440000; shifted by 16 that
        // gives 44100. Any fraction is dropped.
        return (double) (mantissa >> (16414 - juce::ByteOrder::bigEndianShort (bytes)));
    }

    std::optional<juce::int64> checkAiff (juce::InputStream& in)
    {
        const auto fileSize = in.getTotalLength();
        const int formLength = in.readIntBigEndian();
        const auto type = (juce::uint32) in.readInt();

        if (formLength < 4 || (type != fourCC ("AIFF") && type != fourCC ("AIFC")))
            return std::nullopt;

        const auto end = std::min<juce::int64> (fileSize, 8 + (juce::int64) formLength);
        juce::int64 numFrames = 0, framesInData = 0;
        int bytesPerFrame = 0;
        bool hasData = false;

        ChunkWalk walk { in, end, true };
        Chunk chunk;

        while (walk.next (chunk))
        {
            const auto id = chunk.id;
            const auto start = chunk.start;
            const auto chunkEnd = chunk.end;
            const auto length = chunkEnd - start;

            if (id == fourCC ("SSND"))
            {
                const int offset = in.readIntBigEndian();

                // COMM must come before the sound data, as the frame size divides the byte count
                // below.
                if (offset < 0 || bytesPerFrame == 0)
                    return std::nullopt;

                // The body opens with two 4-byte fields, offset and block size; the offset then
                // moves the first frame further on.
                const auto dataStart = start + 8 + offset;
                // This chunk may run past the end of the file, unlike the others, and only what is
                // there counts. An offset beyond the chunk gives 0 frames.
                framesInData = std::max<juce::int64> (0, std::min (chunkEnd, fileSize) - dataStart) / bytesPerFrame;
                hasData = true;

                if (chunkEnd >= end)
                    break;
            }
            else if (chunkEnd > fileSize + 1)
            {
                return std::nullopt;
            }
            else if (id == fourCC ("COMM"))
            {
                // Channels, frames, bits and rate take 2 + 4 + 2 + 10 = 18 bytes.
                if (length < 18)
                    return std::nullopt;

                const int numChannels = (juce::uint16) in.readShortBigEndian();
                numFrames = in.readIntBigEndian();
                const int bits = (juce::uint16) in.readShortBigEndian();
                const auto rate = readAiffRate (in);
                bool isFloat = false;

                if (length > 18)
                {
                    const auto compression = (juce::uint32) in.readInt();
                    isFloat = compression == fourCC ("fl32") || compression == fourCC ("FL32");

                    // These three hold uncompressed integers and differ at most in byte order, so
                    // the frame size still follows from the bits.
                    if (! isFloat && compression != fourCC ("NONE") && compression != fourCC ("twos") && compression != fourCC ("sowt"))
                        return std::nullopt;
                }

                // The test for a missing rate must precede *rate.
                if (numFrames < 0 || ! rate || ! isSupportedLayout (numChannels, *rate) || ! isSupportedSampleSize (bits, isFloat))
                    return std::nullopt;

                bytesPerFrame = numChannels * bits / 8;
            }

            in.setPosition (chunkEnd + (chunkEnd & 1));
        }

        if (walk.overrun)
            return std::nullopt;

        // The smaller figure wins: 1000 declared frames with data for 600 give 600.
        return hasData ? std::min (numFrames, framesInData) : juce::int64 { 0 };
    }
}

std::optional<juce::int64> checkAudioHeader (juce::InputStream& in)
{
    // Rewinds first, since both checks expect the stream just past the identifier, at byte 4.
    in.setPosition (0);
    const auto id = (juce::uint32) in.readInt();

    if (id == fourCC ("RIFF") || id == fourCC ("RF64"))
        return checkWav (in, id == fourCC ("RF64"));

    if (id == fourCC ("FORM"))
        return checkAiff (in);

    return kNoLimit;
}
