/*
 * Imports sound files written into the test's home folder and checks the frames, name, table
 * choice and message that result. Most files come from floatWav, which controls each header field,
 * and the rest from the JUCE format writers. A Signal describes what goes into a file, and
 * expectFrame compares the frames that come out with a matching formula. The last test leaves the
 * processor aside and feeds raw bytes to findFrameSizeHint.
 */
#include "ParameterAccess.h"
#include "ProcessorFixture.h"
#include "ScopedFifo.h"

#include "processor/import/FrameSizeHint.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <sys/socket.h>
#include <sys/un.h>

namespace
{
    constexpr double kRate = 44100.0;
    constexpr float kTwoPi = juce::MathConstants<float>::twoPi;

    // The cycles are counted per frame, not per second: 20 cycles in 2048 samples are about 431 Hz
    // at 44100 Hz. An i beyond the first frame simply carries the wave on.
    float sine (int i, float cycles) { return std::sin (kTwoPi * cycles * (float) i / (float) tvl::kFrameSize); }

    /** Channel c of sample i. */
    using Signal = std::function<float (int c, int i)>;

    // The size field counts the body without the pad byte. A 5-byte body is announced as 5 but
    // takes 4 + 4 + 5 + 1 = 14 bytes in the file.
    void appendChunk (juce::MemoryOutputStream& out, const char* id, const juce::MemoryBlock& body)
    {
        out.write (id, 4);
        out.writeInt ((int) body.getSize());
        out << body;

        // Readers step to the next chunk at an even offset, so without this byte whatever follows
        // an odd body would be read one byte off.
        if (body.getSize() % 2 != 0)
            out.writeByte (0);
    }

    /** A 32-bit float WAV file, written byte by byte so it can carry a "clm " chunk, any header
        figures and non-finite samples. */
    juce::MemoryBlock floatWav (int numChannels, int numSamples, double rate, const Signal& signal,
                                const char* clmText = nullptr)
    {
        juce::MemoryOutputStream fmt;
        fmt.writeShort (3);
        fmt.writeShort ((short) numChannels);
        fmt.writeInt ((int) rate);
        // Bytes per second, then bytes per sample frame, at 4 bytes a sample: two channels at
        // 44100 Hz give 352800 and 8.
        fmt.writeInt ((int) rate * numChannels * 4);
        fmt.writeShort ((short) (numChannels * 4));
        fmt.writeShort (32);

        juce::MemoryOutputStream data;

        // Samples are interleaved, so the channel loop has to be the inner one.
        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < numChannels; ++c)
                data.writeFloat (signal (c, i));

        juce::MemoryOutputStream body;
        body.write ("WAVE", 4);
        appendChunk (body, "fmt ", fmt.getMemoryBlock());

        // This chunk goes ahead of the audio so that it stays near the start of a long file. It
        // begins at byte 36: 8 for the RIFF header, 4 for "WAVE" and 24 for the format chunk. The
        // + 1 stores the text's terminating zero.
        if (clmText != nullptr)
            appendChunk (body, "clm ", juce::MemoryBlock (clmText, std::strlen (clmText) + 1));

        appendChunk (body, "data", data.getMemoryBlock());

        juce::MemoryOutputStream file;
        appendChunk (file, "RIFF", body.getMemoryBlock());
        return file.getMemoryBlock();
    }

    // The file should not exist yet, since FileOutputStream appends to an existing one. A failed
    // assertion ends this helper but not the test that called it.
    void writeWithFramework (juce::AudioFormat&& format, const juce::File& file, int numChannels, int numSamples,
                             const Signal& signal, int bitsPerSample = 16)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, signal (c, i));

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        ASSERT_TRUE (stream->openedOk());
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), kRate, (unsigned int) numChannels,
                                                                                   bitsPerSample, {}, 0));
        ASSERT_NE (writer, nullptr);
        // A writer that was created owns the stream, so the unique_ptr must let go or the stream
        // would be deleted twice. If creation failed, the assertion has already returned and the
        // unique_ptr still frees it.
        stream.release();
        // The writer's destructor completes the header, so the file is finished only once this
        // function has returned.
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, numSamples));
    }

    /** The bytes of a FLAC file before its first audio frame: the signature and every metadata
        block, up to the one flagged last. */
    size_t flacHeaderBytes (const juce::MemoryBlock& flac)
    {
        const auto* bytes = static_cast<const unsigned char*> (flac.getData());
        // The walk begins after the four signature bytes.
        size_t end = 4;

        while (end + 4 <= flac.getSize())
        {
            const bool last = (bytes[end] & 0x80) != 0;
            // Each block has a 4-byte header whose last three bytes are the body length, high byte
            // first. A length of 00 00 22 is 34, which moves end from 4 to 42.
            end += 4 + (((size_t) bytes[end + 1] << 16) | ((size_t) bytes[end + 2] << 8) | bytes[end + 3]);

            if (last)
                break;
        }

        // A block length may point past the data, and the result must not exceed what is there.
        return std::min (end, flac.getSize());
    }

    void expectFrame (const std::vector<float>& frame, const std::function<float (int)>& expected, float tolerance)
    {
        // The size is asserted first because the loop indexes a full frame. The loop stops at the
        // first bad sample instead of reporting up to a whole frame of them.
        ASSERT_EQ (frame.size(), (size_t) tvl::kFrameSize);

        for (int i = 0; i < tvl::kFrameSize; ++i)
            ASSERT_NEAR (frame[(size_t) i], expected (i), tolerance) << i;
    }
}

// Successful imports go to oscillator B and failing ones to oscillator A, so one test can mix both
// without the first kind disturbing what the second expects to find untouched.
class WavetableFileImport : public ProcessorFixture
{
protected:
    // The write is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    juce::File fixture (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = home.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    /** Imports into oscillator B and checks the outcome against the table it should hold. */
    void expectImport (const juce::File& file, size_t expectFrames)
    {
        // The preset text shows whether a successful import wrote to the message.
        juce::String message ("untouched");
        ASSERT_TRUE (processor->importWavetable (1, file, message)) << message;
        EXPECT_EQ (message, "untouched");

        const auto& table = processor->userTables[1];
        EXPECT_EQ (table.name, file.getFileNameWithoutExtension().toStdString());
        EXPECT_EQ (table.frames.size(), expectFrames);
        EXPECT_EQ (rawValueAt (*processor, tvl::findParam ("osc_b_table")), (float) tvl::kUserTableChoice);
    }

    // Expects slot 0 in its starting state, an empty table named "User" that is not selected. It
    // therefore works only while nothing has been imported into oscillator A in the same test.
    void expectFailure (const juce::File& file, const juce::String& expectMessage)
    {
        juce::String message;
        EXPECT_FALSE (processor->importWavetable (0, file, message));
        EXPECT_EQ (message, expectMessage);
        EXPECT_EQ (processor->userTables[0].name, "User");
        EXPECT_TRUE (processor->userTables[0].frames.empty());
        EXPECT_NE (rawValueAt (*processor, tvl::findParam ("osc_a_table")), (float) tvl::kUserTableChoice);
    }
};

TEST_F (WavetableFileImport, EveryBasicFormatBecomesFramesNamedAfterTheFile)
{
    const Signal oneCycle = [] (int, int i) { return 0.8f * sine (i, 1.0f); };
    // One cycle lasts 102.4 samples, so three seconds hold about 1292 cycles, many more than the
    // 64 frames expected.
    const Signal tone = [] (int, int i) { return 0.5f * sine (i, 20.0f); };

    struct Case { juce::String name; std::function<void (const juce::File&)> write; size_t expectFrames; };
    const Case cases[] {
        { "Mono Cycle.wav", [&] (const juce::File& f) { writeWithFramework (juce::WavAudioFormat(), f, 1, 2048, oneCycle); }, 1 },
        { "two frames.aiff", [&] (const juce::File& f) { writeWithFramework (juce::AiffAudioFormat(), f, 1, 4096, oneCycle); }, 2 },
        { "three frames.flac", [&] (const juce::File& f) { writeWithFramework (juce::FlacAudioFormat(), f, 2, 3 * 2048, oneCycle); }, 3 },
        // Three seconds, a length no whole number of frames divides: 64 detected cycles.
        { "tone.ogg", [&] (const juce::File& f) { writeWithFramework (juce::OggVorbisAudioFormat(), f, 1, 3 * 44100, tone); }, 64 },
        // A short sound is one cycle, not an error.
        { "short.wav", [&] (const juce::File& f) { writeWithFramework (juce::WavAudioFormat(), f, 1, 1000, oneCycle); }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = home.getChildFile (c.name);
        c.write (file);
        expectImport (file, c.expectFrames);
    }
}

TEST_F (WavetableFileImport, ChannelsAreAveragedAndNonFiniteSamplesCountAsSilenceAndHugeOnesAreLimited)
{
    // Left and right differ by a second harmonic that cancels in their mean.
    const Signal stereo = [] (int c, int i) { return sine (i, 1.0f) + (c == 0 ? 0.5f : -0.5f) * sine (i, 2.0f); };
    // Each channel alone peaks near 1.3, which a float file keeps, while their mean is a pure sine
    // with a peak of 1. Taking one channel only would leave the second harmonic in the frame.
    expectImport (fixture ("stereo.wav", floatWav (2, 2048, kRate, stereo)), 1);
    // The mean of a float sum of two channels; well within a few rounding steps of 1.
    expectFrame (processor->userTables[1].frames[0], [] (int i) { return sine (i, 1.0f); }, 1.0e-5f);

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Signal broken = [] (int c, int i)
    {
        // Samples 512 and 1536 are where the sine reaches +1 and -1. With both gone, the largest
        // magnitude left is cos(2 pi / 2048), about 0.999995. The bad values sit in different
        // channels, so each channel is covered.
        if (i == 512)
            return c == 0 ? nan : 0.0f;

        if (i == 1536)
            return c == 0 ? 0.0f : -inf;

        return sine (i, 1.0f);
    };

    expectImport (fixture ("broken.wav", floatWav (2, 2048, kRate, broken)), 1);
    // Both broken samples mix to 0; without the peak at 512 the rest scale up by about 5e-6.
    expectFrame (processor->userTables[1].frames[0], [] (int i)
    {
        return i == 512 || i == 1536 ? 0.0f : sine (i, 1.0f);
    }, 1.0e-4f);

    // Found by fuzzing: samples near the float limit made the resampled frames infinite.
    const Signal huge = [] (int, int i) { return (i / 7) % 2 == 0 ? 3.0e38f : -3.0e38f; };
    // The two channels are equal, so even their plain sum of 6.0e38 is past the float maximum of
    // about 3.4e38. The 3000 samples also have to be squeezed into one 2048-sample frame.
    expectImport (fixture ("huge.wav", floatWav (2, 3000, kRate, huge)), 1);

    for (const float x : processor->userTables[1].frames[0])
        ASSERT_TRUE (std::isfinite (x) && std::abs (x) <= 1.0f);
}

TEST_F (WavetableFileImport, ClmChunkAnnouncesTheFrameSize)
{
    // The 300 announced frames are expected to come out as 256, so the frame count is capped. Text
    // without a number, or a size larger than the audio, must act as if there were no chunk: 8192
    // / 2048 = 4.
    struct Case { const char* name; int numSamples; const char* clmText; size_t expectFrames; };
    const Case cases[] {
        // Without the chunk, 300 frames' worth is a recording (64 detected cycles).
        { "framed 2048.wav", 300 * 2048, "<!>2048 made by hand", 256 },
        { "no chunk.wav", 300 * 2048, nullptr, 64 },
        // 8192 samples would otherwise be four whole 2048-sample frames.
        { "framed 1024.wav", 8192, "<!>1024", 8 },
        { "marker then letters.wav", 8192, "<!>abc", 4 },
        { "hint longer than the audio.wav", 8192, "<!>16384", 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Frame k is a k + 1 cycle sine, so a frame taken as it is shows its own harmonic.
        const int frameSize = c.expectFrames == 8 ? 1024 : 2048;
        // The harmonics repeat every four frames. With 2048-sample frames, sample 2100 is in frame
        // 1 at offset 52, on a two-cycle sine.
        const Signal frames = [frameSize] (int, int i)
        {
            const int k = (i / frameSize) % 4;
            return std::sin (kTwoPi * (float) (k + 1) * (float) (i % frameSize) / (float) frameSize);
        };

        expectImport (fixture (c.name, floatWav (1, c.numSamples, kRate, frames, c.clmText)), c.expectFrames);

        // Only the cases where the chunk decides the framing are compared by content. The first
        // four frames are enough, as the later ones repeat them.
        if (c.expectFrames == 256 || c.expectFrames == 8)
            // Resampling 1024 to 2048 with a Catmull-Rom kernel is exact to about 1e-3 for these
            // low harmonics; frames copied as they are match to float rounding.
            for (int k = 0; k < 4; ++k)
                expectFrame (processor->userTables[1].frames[(size_t) k], [k] (int i) { return sine (i, (float) (k + 1)); }, 2.0e-3f);
    }
}

TEST_F (WavetableFileImport, OnlyTheFirstThirtySecondsAreImported)
{
    // At 8192 Hz, 30 seconds are exactly 120 whole frames; 45 seconds would be 180.
    const double rate = 8192.0;
    const Signal cycles = [] (int, int i) { return sine (i, 3.0f); };
    // The file holds 368640 samples, of which 30 seconds are 245760, and 245760 / 2048 = 120. That
    // is below 256, so the frame cap cannot hide a wrong time limit.
    expectImport (fixture ("long.wav", floatWav (1, (int) (45 * rate), rate, cycles)), 120);
}

TEST_F (WavetableFileImport, HighRateRecordingsStillGiveOneCycleFrames)
{
    // Analysed at a quarter of its rate; every frame is still one whole cycle of the tone,
    // starting at a rising zero crossing.
    const double rate = 384000.0;
    // A cycle lasts about 1745.5 samples, and one second is 187.5 frames' worth, so the audio does
    // not divide into whole frames. The phase is computed in double because float would lose
    // precision towards the end of 384000 samples.
    const Signal tone = [rate] (int, int i) { return 0.7f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / rate); };
    expectImport (fixture ("384 kHz tone.wav", floatWav (1, 384000, rate, tone)), 64);

    // The tone peaks at 0.7 but is compared with a full-scale sine, so the import also has to
    // raise the level.
    for (const auto& frame : processor->userTables[1].frames)
        // Whole-sample cycle starts and the box filter shift the phase by a few hundredths.
        expectFrame (frame, [] (int i) { return sine (i, 1.0f); }, 0.05f);
}

TEST_F (WavetableFileImport, FailuresLeaveTheTableAndExplainThemselves)
{
    const Signal any = [] (int, int i) { return sine (i, 1.0f); };
    const Signal silence = [] (int, int) { return 0.0f; };
    const Signal constant = [] (int, int) { return 0.5f; };
    // The 44 bytes are 43 characters and the terminating zero.
    const juce::MemoryBlock notAudio ("this is plain text, not a sound file at all", 44);

    // A FLAC file cut off after its header: the decoder gives zeros for every sample it announces.
    const auto flac = home.getChildFile ("whole.flac");
    writeWithFramework (juce::FlacAudioFormat(), flac, 1, 3 * 2048, any);
    juce::MemoryBlock cutFlac;
    ASSERT_TRUE (flac.loadFileAsData (cutFlac));
    // Shrinking keeps the leading bytes, so the header still announces 6144 samples although no
    // audio frame follows.
    cutFlac.setSize (flacHeaderBytes (cutFlac));

    struct Case { juce::String name; juce::MemoryBlock bytes; juce::String expectMessage; };
    // The messages separate too little audio, audio without sound and files that cannot be read. A
    // constant 0.5 is not zero but still counts as no sound. The last two cases show that both the
    // content and the extension must fit: text named .wav fails, and so does a valid WAV file
    // named .xyz.
    const Case cases[] {
        { "empty.wav", floatWav (1, 0, kRate, any), "empty.wav is too short to make a wavetable" },
        { "one sample.wav", floatWav (1, 1, kRate, any), "one sample.wav is too short to make a wavetable" },
        { "silent.wav", floatWav (2, 3000, kRate, silence), "silent.wav holds no sound to make a wavetable" },
        { "constant.wav", floatWav (1, 2048, kRate, constant), "constant.wav holds no sound to make a wavetable" },
        { "cut.flac", cutFlac, "cut.flac holds no sound to make a wavetable" },
        { "text.wav", notAudio, "Could not read text.wav" },
        { "table.xyz", floatWav (1, 2048, kRate, any), "Could not read table.xyz" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectFailure (fixture (c.name, c.bytes), c.expectMessage);
    }

    expectFailure (home.getChildFile ("missing.wav"), "Could not read missing.wav");
}

TEST_F (WavetableFileImport, PipesSocketsAndDevicesAreRefusedWithoutBeingOpened)
{
    // Opening a FIFO for reading waits for a writer: a drop of one froze the window.
    const ScopedFifo pipe (home.getChildFile ("pipe.wav"));
    ASSERT_TRUE (pipe.wasCreated());
    // The file this is called on is the target and the argument is the link to create. An import
    // through the link has to judge what it points to, not the link itself.
    ASSERT_TRUE (home.getChildFile ("pipe.wav").createSymbolicLink (home.getChildFile ("link to pipe.wav"), false));
    ASSERT_TRUE (juce::File ("/dev/null").createSymbolicLink (home.getChildFile ("device.wav"), false));

    const auto socketPath = home.getChildFile ("socket.wav").getFullPathName();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The byte count leaves out the terminating zero, so it must be strictly less than the array
    // size for the copy below to fit.
    ASSERT_LT ((size_t) socketPath.getNumBytesAsUTF8(), sizeof (address.sun_path));
    std::strcpy (address.sun_path, socketPath.toRawUTF8());
    // The leading :: is needed because the new variable already hides the function of the same
    // name in its own initialiser.
    const int socket = ::socket (AF_UNIX, SOCK_STREAM, 0);
    // Binding is what creates socket.wav in the folder; nothing needs to listen on it.
    ASSERT_EQ (::bind (socket, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);

    for (const auto* name : { "pipe.wav", "link to pipe.wav", "device.wav", "socket.wav" })
    {
        SCOPED_TRACE (name);
        expectFailure (home.getChildFile (name), "Could not read " + juce::String (name));
    }

    ::close (socket);
    // Asked after the loop, so it covers the import by the pipe's own name and the one through the
    // link.
    EXPECT_FALSE (pipe.wasOpened());
}

TEST_F (WavetableFileImport, HeadersBeyondTheDecodingCapsAreRefused)
{
    const Signal any = [] (int, int i) { return sine (i, 1.0f); };

    struct Case { const char* name; int numChannels; double rate; bool accepted; };
    // The channel limit is pinned exactly, with 64 accepted and 65 refused. For the rate, the
    // cases show only that the limit lies from 384 kHz up to below 10 MHz.
    const Case cases[] {
        { "64 channels.wav", 64, kRate, true },
        { "65 channels.wav", 65, kRate, false },
        { "384 kHz.wav", 1, 384000.0, true },
        { "10 MHz.wav", 1, 10.0e6, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = fixture (c.name, floatWav (c.numChannels, 2048, c.rate, any));

        if (c.accepted)
            expectImport (file, 1);
        else
            expectFailure (file, "Could not read " + juce::String (c.name));
    }
}

// The finder returns the number as written, even a negative one, and 0 when it finds none. A chunk
// with the marker settles the answer even if no digits follow, while a chunk without it lets the
// search go on.
TEST (FrameSizeHint, FirstClmChunkWithTheMarkerWithinTheFirst64KiBDecides)
{
    struct Chunk { size_t offset; std::string text; };
    struct Case { const char* name; size_t fileSize; std::vector<Chunk> chunks; int expectHint; };

    const std::string tooLate (40, 'x');
    // The edge cases agree on one rule: at least 17 bytes must remain from the identifier to the
    // end of the file or of the first 64 KiB, whichever comes first. 65536 - 65519 and 29 - 12 are
    // both 17. In the cut case the header and marker take 11 of those bytes, which leaves room for
    // six digits, 204812.
    const Case cases[] {
        { "no chunk", 4096, {}, 0 },
        { "marker and trailing text", 4096, { { 36, "<!>2048 wavetable" } }, 2048 },
        { "blanks and sign", 4096, { { 36, "<!> \t-12" } }, -12 },
        { "plus sign", 4096, { { 36, "<!>+600" } }, 600 },
        { "letters after the marker end the search", 4096, { { 36, "<!>abc" }, { 200, "<!>1024" } }, 0 },
        { "chunk without the marker is passed over", 4096, { { 36, "comment" }, { 200, "<!>1024" } }, 1024 },
        { "marker past 32 text bytes is not seen", 4096, { { 36, tooLate + "<!>1024" } }, 0 },
        { "digits beyond the int range saturate", 4096, { { 36, "<!>99999999999999999999" } }, INT_MAX },
        { "identifier before offset 12 is not seen", 4096, { { 4, "<!>2048" } }, 0 },
        { "last offset searched", 70000, { { 65519, "<!>2048" } }, 2048 },
        { "one past it", 70000, { { 65520, "<!>2048" } }, 0 },
        { "text cut at the 64 KiB edge", 70000, { { 65519, "<!>20481234" } }, 204812 },
        { "smallest file searched", 29, { { 12, "<!>8" } }, 8 },
        { "one byte smaller", 28, { { 12, "<!>8" } }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<char> bytes (c.fileSize, '\0');

        for (const auto& chunk : c.chunks)
        {
            // The explicit length keeps the zero bytes, which would otherwise end the string. The
            // size field says 16 in each case, whatever the real length of the text.
            const std::string raw ("clm \x10\0\0\0", 8);
            const std::string all = raw + chunk.text;
            // The copy is limited to the room after the offset. The offset must lie inside the
            // file, since the unsigned subtraction would otherwise wrap to a huge value.
            std::memcpy (bytes.data() + chunk.offset, all.data(), std::min (all.size(), c.fileSize - chunk.offset));
        }

        EXPECT_EQ (findFrameSizeHint (bytes.data(), bytes.size()), c.expectHint);
    }
}
