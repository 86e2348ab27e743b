/*
 * Builds WAV and AIFF files in memory, header field by header field, and imports them to see which
 * ones the processor accepts. Each builder takes a struct whose defaults describe a valid file, so
 * a case alters a field or two through a small lambda and leaves the rest sound. The fixture
 * writes the bytes to a real file, imports it and folds the outcome into one string, which lets
 * accepted and refused files share a table. Besides refusals, the tests check that decoding is
 * bounded by the samples a file holds, not by the lengths it declares.
 */
#include "ProcessorFixture.h"

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
    /** The figures of a WAV format chunk, any of them wrong on purpose. */
    struct WavFormat
    {
        // The defaults agree with each other: one channel of 16 bits makes a block of 2 bytes, and
        // 44100 blocks a second make 88200 bytes. Nothing is recomputed when a case changes one
        // figure, so a case that needs another to follow must set it too.
        int format = 1, numChannels = 1, sampleRate = 44100, bytesPerSecond = 88200, blockAlign = 2, bits = 16;
        // Serves both as the declared length and as the source of the padding. The sixteen basic
        // bytes are written regardless, so 14 declares two bytes fewer than are there.
        int chunkLength = 16;
    };

    // The length is written as given and never compared with what follows, which is what lets a
    // chunk claim more than it holds. RIFF wants it little-endian, AIFF big-endian.
    void writeChunkHeader (juce::MemoryOutputStream& out, const char* id, juce::uint32 length, bool bigEndian = false)
    {
        out.write (id, 4);

        if (bigEndian)
            out.writeIntBigEndian ((int) length);
        else
            out.writeInt ((int) length);
    }

    /** A RIFF file with the format chunk f, then `before` chunk bytes, then a data chunk that
        declares dataLength bytes and holds numSamples 16-bit samples of a one-cycle sine. */
    juce::MemoryBlock wav (const WavFormat& f, int numSamples = 2048, juce::uint32 dataLength = 0,
                           const juce::MemoryBlock& before = {}, const char* riffId = "RIFF")
    {
        juce::MemoryOutputStream out;
        // The RIFF length stays 0 until the whole file is written and its size is known.
        writeChunkHeader (out, riffId, 0);
        out.write ("WAVE", 4);
        writeChunkHeader (out, "fmt ", (juce::uint32) f.chunkLength);
        out.writeShort ((short) f.format);
        out.writeShort ((short) f.numChannels);
        out.writeInt (f.sampleRate);
        out.writeInt (f.bytesPerSecond);
        out.writeShort ((short) f.blockAlign);
        out.writeShort ((short) f.bits);
        // The clamp matters for a chunk length under 16: a negative difference cast to size_t
        // would ask for an enormous run of zeros.
        out.writeRepeatedByte (0, (size_t) std::max (0, f.chunkLength - 16));
        out << before;
        // A dataLength of 0 stands for the true length, so 2048 samples declare 4096 bytes.
        writeChunkHeader (out, "data", dataLength != 0 ? dataLength : (juce::uint32) numSamples * 2);

        for (int i = 0; i < numSamples; ++i)
            out.writeShort ((short) (20000.0 * std::sin (juce::MathConstants<double>::twoPi * i / numSamples)));

        auto block = out.getMemoryBlock();
        // The RIFF length leaves out its own 8-byte header. The default file has 12 + 24 + 8 +
        // 4096 = 4140 bytes and so declares 4132, stored over the placeholder at offset 4.
        const auto riffLength = (juce::uint32) block.getSize() - 8;
        block.copyFrom (&riffLength, 4, 4);
        return block;
    }

    // Declared and held lengths are independent, so a chunk can overstate its size or carry the
    // pad byte that follows an odd length.
    juce::MemoryBlock chunk (const char* id, juce::uint32 declaredLength, size_t heldBytes)
    {
        juce::MemoryOutputStream out;
        writeChunkHeader (out, id, declaredLength);
        out.writeRepeatedByte (0, heldBytes);
        return out.getMemoryBlock();
    }

    /** The figures of an AIFF COMM chunk; rateBytes is the 80-bit extended rate. */
    struct AiffCommon
    {
        // The sound chunk has 2048 mono 16-bit samples whatever these say; changing them alters
        // the claim, not the audio.
        int numChannels = 1, numFrames = 2048, bits = 16;
        // The first two bytes are sign and exponent: 0x400e less the bias 0x3fff is 15. The
        // mantissa starts with 0xac44, which is 44100 when its top bit counts as 2 to the 15th.
        std::vector<unsigned char> rateBytes { 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 };   // 44100 Hz
        // Null gives a plain AIFF; a four-character id makes the file an AIFC and lengthens the
        // COMM chunk.
        const char* compression = nullptr;
        int ssndOffset = 0;
        bool soundFirst = false;
    };

    // Chunk bodies are built first and wrapped afterwards, because each header needs the size of
    // what it encloses.
    juce::MemoryBlock aiff (const AiffCommon& c)
    {
        juce::MemoryOutputStream common;
        common.writeShortBigEndian ((short) c.numChannels);
        common.writeIntBigEndian (c.numFrames);
        common.writeShortBigEndian ((short) c.bits);
        common.write (c.rateBytes.data(), c.rateBytes.size());

        if (c.compression != nullptr)
        {
            // The two zero bytes are an empty, padded compression name, which brings the COMM body
            // from 18 to 24 bytes.
            common.write (c.compression, 4);
            common.writeShort (0);
        }

        juce::MemoryOutputStream sound;
        sound.writeIntBigEndian (c.ssndOffset);
        sound.writeIntBigEndian (0);

        for (int i = 0; i < 2048; ++i)
            sound.writeShortBigEndian ((short) (20000.0 * std::sin (juce::MathConstants<double>::twoPi * i / 2048.0)));

        juce::MemoryOutputStream chunks;
        // Lengths here come from the real body. The bodies have even sizes (18 or 24 bytes, and 8
        // + 4096), so no pad byte is needed.
        const auto add = [&chunks] (const char* id, const juce::MemoryBlock& body)
        {
            writeChunkHeader (chunks, id, (juce::uint32) body.getSize(), true);
            chunks << body;
        };

        if (c.soundFirst)
            add ("SSND", sound.getMemoryBlock());

        add ("COMM", common.getMemoryBlock());

        if (! c.soundFirst)
            add ("SSND", sound.getMemoryBlock());

        juce::MemoryOutputStream out;
        // The FORM length covers the four-byte form type as well as the chunks, hence the 4.
        writeChunkHeader (out, "FORM", (juce::uint32) chunks.getDataSize() + 4, true);
        out.write (c.compression != nullptr ? "AIFC" : "AIFF", 4);
        out << chunks.getMemoryBlock();
        return out.getMemoryBlock();
    }

    WavFormat with (std::function<void (WavFormat&)> change)
    {
        WavFormat f;
        change (f);
        return f;
    }

    AiffCommon withCommon (std::function<void (AiffCommon&)> change)
    {
        AiffCommon c;
        change (c);
        return c;
    }
}

class ImportHeader : public ProcessorFixture
{
protected:
    /** Imports into oscillator A; the message on failure, "imported n" on success. */
    juce::String import (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = home.getChildFile (name);
        // EXPECT, not ASSERT: a fatal assertion returns void, which does not compile in a function
        // that returns a string.
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        juce::String message;

        if (! processor->importWavetable (0, file, message))
            return message;

        // Read only after success, since a refused import may leave an earlier case's frames in
        // the slot.
        return "imported " + juce::String ((int) processor->userTables[0].frames.size());
    }
};

TEST_F (ImportHeader, CraftedWavHeadersAreRefusedBeforeTheReaderSeesThem)
{
    // 52 bytes: a rate of -1 and INT_MIN bytes per second with over 64 bits per sample made the
    // framework's reader divide INT_MIN by -1.
    const auto crasher = wav (with ([] (WavFormat& f) { f.sampleRate = -1; f.bytesPerSecond = INT_MIN; f.bits = 72; f.blockAlign = 9; }), 4);
    // 12 bytes of RIFF header, 24 of format chunk, 8 of data header and four 2-byte samples; the
    // check proves the builder reproduced the intended file.
    ASSERT_EQ (crasher.getSize(), 52u);

    struct Case { const char* name; juce::MemoryBlock bytes; const char* expected; };
    // The untouched reference comes first: if it fails, the refusals below prove nothing about the
    // altered fields. At the other end, the padded chunk declares 3 bytes and holds 4, so a parser
    // that forgets the pad byte would miss the data chunk.
    const Case cases[] {
        { "reference.wav", wav ({}), "imported 1" },
        { "crasher.wav", crasher, "Could not read crasher.wav" },
        { "no channels.wav", wav (with ([] (WavFormat& f) { f.numChannels = 0; f.blockAlign = 0; })), "Could not read no channels.wav" },
        { "negative rate.wav", wav (with ([] (WavFormat& f) { f.sampleRate = -44100; })), "Could not read negative rate.wav" },
        { "zero rate.wav", wav (with ([] (WavFormat& f) { f.sampleRate = 0; })), "Could not read zero rate.wav" },
        { "12 bits.wav", wav (with ([] (WavFormat& f) { f.bits = 12; })), "Could not read 12 bits.wav" },
        { "block alignment.wav", wav (with ([] (WavFormat& f) { f.blockAlign = 3; })), "Could not read block alignment.wav" },
        { "adpcm.wav", wav (with ([] (WavFormat& f) { f.format = 2; })), "Could not read adpcm.wav" },
        { "short format.wav", wav (with ([] (WavFormat& f) { f.chunkLength = 14; })), "Could not read short format.wav" },
        // The reader allocates what these chunks declare: 4 GB for a file of a few kilobytes.
        { "huge bext.wav", wav ({}, 2048, 0, chunk ("bext", 0xfffffff0u, 16)), "Could not read huge bext.wav" },
        { "long smpl.wav", wav ({}, 2048, 0, chunk ("smpl", 100000, 60)), "Could not read long smpl.wav" },
        { "many chunks.wav", [] { juce::MemoryOutputStream c; for (int i = 0; i < 5000; ++i) c << chunk ("junk", 0, 0); return wav ({}, 2048, 0, c.getMemoryBlock()); }(),
          "Could not read many chunks.wav" },
        { "padded chunk.wav", wav ({}, 2048, 0, chunk ("note", 3, 4)), "imported 1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (import (c.name, c.bytes), c.expected);
    }
}

TEST_F (ImportHeader, DecodingStopsAtTheSamplesTheFileHolds)
{
    // 60 bytes that declare 384 kHz and 4 GB of data once stalled the import for 8 s decoding
    // and analysing 30 s of silence; the eight samples it holds make one cycle.
    const auto tiny = wav (with ([] (WavFormat& f) { f.sampleRate = 384000; f.bytesPerSecond = 768000; }), 8, 0xfffffff0u);
    ASSERT_EQ (tiny.getSize(), 60u);
    EXPECT_EQ (import ("tiny.wav", tiny), "imported 1");
    // A different message from the refusals above: this header is acceptable, and the import fails
    // later because there are no samples to use.
    EXPECT_EQ (import ("nothing held.wav", wav ({}, 0, 0xfffffff0u)), "nothing held.wav is too short to make a wavetable");

    // Exactly 4096 held samples are two whole frames, whatever length the data chunk declares.
    EXPECT_EQ (import ("two frames.wav", wav ({}, 4096, 1000000)), "imported 2");
}

TEST_F (ImportHeader, CraftedAiffHeadersAreRefusedBeforeTheReaderSeesThem)
{
    struct Case { const char* name; juce::MemoryBlock bytes; const char* expected; };
    // The 1 MHz rate has exponent 0x4012 - 0x3fff = 19 and mantissa 0xf424 = 62500, so 62500 *
    // 2^(19 - 15) = 1000000. An SSND chunk ahead of COMM is refused although all its fields are
    // valid, so the order of the chunks counts too.
    const Case cases[] {
        { "reference.aiff", aiff ({}), "imported 1" },
        { "little endian.aiff", aiff (withCommon ([] (AiffCommon& c) { c.compression = "sowt"; })), "imported 1" },
        { "no channels.aiff", aiff (withCommon ([] (AiffCommon& c) { c.numChannels = 0; })), "Could not read no channels.aiff" },
        { "65 channels.aiff", aiff (withCommon ([] (AiffCommon& c) { c.numChannels = 65; })), "Could not read 65 channels.aiff" },
        { "12 bits.aiff", aiff (withCommon ([] (AiffCommon& c) { c.bits = 12; })), "Could not read 12 bits.aiff" },
        { "negative frames.aiff", aiff (withCommon ([] (AiffCommon& c) { c.numFrames = -5; })), "Could not read negative frames.aiff" },
        { "1 MHz.aiff", aiff (withCommon ([] (AiffCommon& c) { c.rateBytes = { 0x40, 0x12, 0xf4, 0x24, 0, 0, 0, 0, 0, 0 }; })),
          "Could not read 1 MHz.aiff" },
        { "zero rate.aiff", aiff (withCommon ([] (AiffCommon& c) { c.rateBytes = std::vector<unsigned char> (10, 0); })),
          "Could not read zero rate.aiff" },
        { "compressed.aiff", aiff (withCommon ([] (AiffCommon& c) { c.compression = "ima4"; })), "Could not read compressed.aiff" },
        { "negative offset.aiff", aiff (withCommon ([] (AiffCommon& c) { c.ssndOffset = -1000; })), "Could not read negative offset.aiff" },
        { "sound first.aiff", aiff (withCommon ([] (AiffCommon& c) { c.soundFirst = true; })), "Could not read sound first.aiff" },
        // More frames declared than the sound chunk holds: only those held are decoded.
        { "long claim.aiff", aiff (withCommon ([] (AiffCommon& c) { c.numFrames = 1 << 30; })), "imported 1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (import (c.name, c.bytes), c.expected);
    }
}
