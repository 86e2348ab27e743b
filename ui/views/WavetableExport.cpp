/*
 * Encodes a wavetable as a WAV file in memory and then writes it to disk. Having all the bytes
 * first means a failed encoding never reaches the target; an empty block is how wavetableWavBytes
 * reports that failure to exportWavetable.
 */
#include "ui/views/WavetableExport.h"

#include "processor/library/AtomicFileWrite.h"
#include "ui/views/SafeFileName.h"
#include "ui/views/WriteFailure.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace ui
{
    juce::File defaultExportFile (const juce::String& tableName)
    {
        return juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile (safeFileName (tableName) + ".wav");
    }

    juce::MemoryBlock wavetableWavBytes (const tvl::WavetableData& table)
    {
        juce::AudioBuffer<float> block (1, (int) table.frames.size() * tvl::kFrameSize);

        // Frame f starts at sample f * kFrameSize, so at 2048 samples per frame the third one
        // starts at 4096.
        for (size_t f = 0; f < table.frames.size(); ++f)
            block.copyFrom (0, (int) f * tvl::kFrameSize, table.frames[f].data(), tvl::kFrameSize);

        // Outlives the scope below, so the writer and its stream are destroyed, and the data
        // complete, before it is returned.
        juce::MemoryBlock bytes;

        {
            auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
            // 32 bits from the WAV format means IEEE float; the writer owns the stream and
            // completes the file's header when it is destroyed.
            std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 44100.0, 1, 32, {}, 0));

            if (writer == nullptr)
                return {};

            // Given up only now: had no writer been made, the unique_ptr would still have to
            // delete the stream.
            stream.release();

            if (block.getNumSamples() > 0 && ! writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples()))
                return {};
        }

        return bytes;
    }

    juce::Result exportWavetable (const tvl::WavetableData& table, const juce::File& target)
    {
        const auto bytes = wavetableWavBytes (table);

        // A fresh home has no Music folder, and the dialog proposes one.
        if (! bytes.isEmpty() && target.getParentDirectory().createDirectory().wasOk() && writeDataAtomically (target, bytes))
            return juce::Result::ok();

        return juce::Result::fail (writeFailedMessage (target.getFileName(), target, (juce::int64) bytes.getSize()));
    }
}
