#include "processor/PluginProcessor.h"

#include "processor/import/AudioHeaderCheck.h"
#include "processor/import/FrameSizeHint.h"
#include "processor/library/RegularFileInput.h"

#include "engine/wavetable/WavetableImport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    constexpr double kMaxSeconds = 30.0;

    // Decoded in slices so the multichannel buffer stays small whatever the file's length.
    constexpr int kChunkSamples = 16384;

    // Pitch analysis costs grow with the square of the rate (30 s at 384 kHz took 7.9 s here), so
    // a recording is analysed at a whole fraction of its rate no higher than this; 30 s at 96 kHz
    // took about 0.5 s.
    constexpr double kMaxAnalysisRate = 48000.0;
    constexpr int kRecordingFrames = 64;

    // The lengths at which the wavetable import treats audio as a recording rather than frames.
    constexpr size_t kFrameSamples = (size_t) tvl::kFrameSize;
    constexpr size_t kMostFramedSamples = (size_t) tvl::kMaxFrames * kFrameSamples + kFrameSamples - 1;
    constexpr size_t kLongestSingleCycle = 2 * kFrameSamples;

    // A cycle needs two samples at least; one is only a constant, which plays as nothing.
    constexpr size_t kShortestCycle = 2;

    // The import scales every louder table to a peak of 1 (after taking out each frame's mean),
    // so a table still this quiet held only silence or a constant, as a damaged file that
    // decodes to zeros does.
    constexpr float kSilentPeak = 1.0e-6f;

    // A float file may hold any finite value; beyond this the import's resampling overflows to
    // infinity. It is 120 dB over full scale, so no real recording is touched.
    constexpr float kMaxSampleMagnitude = 1.0e6f;

    /** The first 30 seconds mixed to mono, each channel weighted 1 / channel count; non-finite
        samples count as silence, huge ones are limited to kMaxSampleMagnitude. */
    std::vector<float> decodeMono (juce::AudioFormatReader& reader, juce::int64 numSamples)
    {
        const int numChannels = (int) reader.numChannels;
        const float k = (float) numChannels;
        std::vector<float> mono ((size_t) numSamples, 0.0f);
        juce::AudioBuffer<float> chunk (numChannels, (int) std::min<juce::int64> (numSamples, kChunkSamples));

        for (juce::int64 start = 0; start < numSamples; start += kChunkSamples)
        {
            const int count = (int) std::min<juce::int64> (numSamples - start, kChunkSamples);
            chunk.clear();
            reader.read (&chunk, 0, count, start, true, true);
            float* out = mono.data() + start;

            for (int c = 0; c < numChannels; ++c)
            {
                const float* in = chunk.getReadPointer (c);

                for (int i = 0; i < count; ++i)
                    out[i] += std::isfinite (in[i]) ? std::clamp (in[i], -kMaxSampleMagnitude, kMaxSampleMagnitude) / k : 0.0f;
            }
        }

        return mono;
    }

    bool isDecodable (const juce::AudioFormatReader& reader)
    {
        return reader.numChannels >= 1 && reader.numChannels <= (unsigned int) kMaxImportChannels
            && ! (reader.sampleRate > kMaxImportSampleRate);
    }

    /** Samples to decode: at most the first 30 seconds and no more than the file holds; none
        for a rate that is not a positive number. */
    juce::int64 importLength (const juce::AudioFormatReader& reader, juce::int64 framesHeld)
    {
        if (! (reader.sampleRate > 0.0))
            return 0;

        const auto cap = std::min ((juce::int64) (reader.sampleRate * kMaxSeconds), framesHeld);
        return std::clamp<juce::int64> (reader.lengthInSamples, 0, cap);
    }

    /** The first reader that a format listing the file's extension makes, from a stream of a
        regular file whose header has passed the check; framesHeld is set to what the file can
        hold. */
    std::unique_ptr<juce::AudioFormatReader> openReader (juce::AudioFormatManager& formats, const juce::File& file,
                                                         juce::int64& framesHeld)
    {
        for (auto* format : formats)
        {
            if (! format->canHandleFile (file))
                continue;

            auto stream = openRegularFile (file);

            if (stream == nullptr)
                return {};

            const auto held = checkAudioHeader (*stream);

            if (! held || ! stream->setPosition (0))
                return {};

            // The format takes the stream, and deletes it when it makes no reader.
            if (std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (stream.release(), true)); reader != nullptr)
            {
                framesHeld = *held;
                return reader;
            }
        }

        return {};
    }

    /** True when the wavetable import will analyse this much audio as a recording. */
    bool isRecording (size_t numSamples, int frameSizeHint)
    {
        const bool framedByHint = frameSizeHint >= 1 && numSamples >= (size_t) frameSizeHint;
        const bool wholeFrames = numSamples % kFrameSamples == 0 && numSamples <= kMostFramedSamples;
        return ! framedByHint && ! wholeFrames && numSamples > kLongestSingleCycle;
    }

    /** Every group of factor samples averaged into one: a box filter against aliasing, enough
        for finding pitch and taking cycles. */
    std::vector<float> decimate (const std::vector<float>& samples, int factor)
    {
        std::vector<float> result (samples.size() / (size_t) factor);

        for (size_t i = 0; i < result.size(); ++i)
        {
            float sum = 0.0f;

            for (int j = 0; j < factor; ++j)
                sum += samples[i * (size_t) factor + (size_t) j];

            result[i] = sum / (float) factor;
        }

        return result;
    }

    bool isSilent (const tvl::WavetableData& data)
    {
        for (const auto& frame : data.frames)
            for (const float x : frame)
                if (std::abs (x) > kSilentPeak)
                    return false;

        return true;
    }

    tvl::WavetableData buildTable (const std::string& name, const std::vector<float>& mono, double sampleRate, int frameSizeHint)
    {
        if (sampleRate > kMaxAnalysisRate && isRecording (mono.size(), frameSizeHint))
        {
            const int factor = (int) std::ceil (sampleRate / kMaxAnalysisRate);
            return tvl::wtimport::fromSample (name, decimate (mono, factor), sampleRate / factor, kRecordingFrames);
        }

        return tvl::wtimport::autoImport (name, mono, sampleRate, frameSizeHint);
    }
}

bool TonvaleProcessor::importWavetable (int slot, const juce::File& file, juce::String& message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (slot >= 0 && slot < tvl::kNumOscs);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::int64 framesHeld = 0;
    const auto reader = openReader (formats, file, framesHeld);

    if (reader == nullptr || ! isDecodable (*reader))
    {
        message = "Could not read " + file.getFileName();
        return false;
    }

    const auto mono = decodeMono (*reader, importLength (*reader, framesHeld));
    auto data = mono.size() < kShortestCycle
                    ? tvl::WavetableData {}
                    : buildTable (file.getFileNameWithoutExtension().toStdString(), mono, reader->sampleRate, readFrameSizeHint (file));

    if (data.frames.empty())
    {
        message = file.getFileName() + " is too short to make a wavetable";
        return false;
    }

    if (isSilent (data))
    {
        message = file.getFileName() + " holds no sound to make a wavetable";
        return false;
    }

    setUserTable (slot, std::move (data));
    return true;
}
