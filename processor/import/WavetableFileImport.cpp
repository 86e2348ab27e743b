#include "processor/PluginProcessor.h"

#include "processor/import/FrameSizeHint.h"

#include "engine/wavetable/WavetableImport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    constexpr double kMaxSeconds = 30.0;

    // A file's header is outside input: these bound what one import may allocate and analyse,
    // far above anything a real recording announces.
    constexpr int kMaxChannels = 64;
    constexpr double kMaxSampleRate = 384000.0;

    // Decoded in slices so the multichannel buffer stays small whatever the file's length.
    constexpr int kChunkSamples = 16384;

    /** The first 30 seconds mixed to mono, each channel weighted 1 / channel count; non-finite
        samples count as silence. */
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
                    out[i] += std::isfinite (in[i]) ? in[i] / k : 0.0f;
            }
        }

        return mono;
    }

    bool isDecodable (const juce::AudioFormatReader& reader)
    {
        return reader.numChannels >= 1 && reader.numChannels <= (unsigned int) kMaxChannels
            && ! (reader.sampleRate > kMaxSampleRate);
    }

    /** Samples to decode: at most the first 30 seconds; none for a rate that is not a positive
        number. */
    juce::int64 importLength (const juce::AudioFormatReader& reader)
    {
        if (! (reader.sampleRate > 0.0))
            return 0;

        const auto cap = (juce::int64) (reader.sampleRate * kMaxSeconds);
        return std::clamp<juce::int64> (reader.lengthInSamples, 0, cap);
    }
}

bool TonvaleProcessor::importWavetable (int slot, const juce::File& file, juce::String& message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (slot >= 0 && slot < tvl::kNumOscs);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr || ! isDecodable (*reader))
    {
        message = "Could not read " + file.getFileName();
        return false;
    }

    const auto mono = decodeMono (*reader, importLength (*reader));
    auto data = tvl::wtimport::autoImport (file.getFileNameWithoutExtension().toStdString(),
                                           mono, reader->sampleRate, readFrameSizeHint (file));

    if (data.frames.empty())
    {
        message = file.getFileName() + " is too short to make a wavetable";
        return false;
    }

    setUserTable (slot, std::move (data));
    return true;
}
