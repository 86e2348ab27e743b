/*  Time the wavetable import holds the message thread for the longest file it decodes: 30 s of
    a mono 32-bit float recording (a 220 Hz tone), written once to a temporary folder, at 44.1,
    96, 192 and 384 kHz. Guards the budget of about one second per import (Release); before the
    analysis rate was bounded, 384 kHz took 7.9 s. Also a 60-byte WAV that declares 384 kHz and
    4 GB of data, which once cost 8 s of decoding and analysing silence. */

#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
    struct Session
    {
        Session()
        {
            home.createDirectory();
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            processor = std::make_unique<TonvaleProcessor>();
        }

        ~Session()
        {
            processor.reset();
            home.deleteRecursively();
        }

        juce::ScopedJuceInitialiser_GUI runtime;
        juce::File home = juce::File::createTempFile ("bench-home");
        std::unique_ptr<TonvaleProcessor> processor;
    };

    juce::File writeTone (const juce::File& folder, double rate, double seconds)
    {
        const auto file = folder.getChildFile ("tone " + juce::String ((int) rate) + ".wav");
        const int numSamples = (int) (rate * seconds);
        juce::AudioBuffer<float> buffer (1, numSamples);

        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (0, i, 0.7f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / rate));

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.release(), rate, 1, 32, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
        return file;
    }

    juce::File writeTinyClaim (const juce::File& folder)
    {
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt (52);
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (1);
        out.writeShort (1);
        out.writeInt (384000);
        out.writeInt (768000);
        out.writeShort (2);
        out.writeShort (16);
        out.write ("data", 4);
        out.writeInt ((int) 0xfffffff0u);
        out.writeRepeatedByte (0x11, 16);

        const auto file = folder.getChildFile ("tiny.wav");
        file.replaceWithData (out.getData(), out.getDataSize());
        return file;
    }

    void import (benchmark::State& state, const juce::File& file, Session& session)
    {
        for (auto _ : state)
        {
            juce::String message;
            benchmark::DoNotOptimize (session.processor->importWavetable (0, file, message));
        }
    }

    void importThirtySeconds (benchmark::State& state)
    {
        static Session session;
        const auto file = writeTone (session.home, (double) state.range (0), 30.0);
        import (state, file, session);
    }

    void importTinyClaim (benchmark::State& state)
    {
        static Session session;
        import (state, writeTinyClaim (session.home), session);
    }
}

BENCHMARK (importThirtySeconds)->Arg (44100)->Arg (96000)->Arg (192000)->Arg (384000)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (importTinyClaim)->Unit (benchmark::kMillisecond);
