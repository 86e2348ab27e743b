/*
 * Plays presets through the complete processor and sets the results beside the engine-only
 * measurement of the same documents. checkPresetLevels works in overlapping batches: the calling
 * thread parses the texts and loads two processors per preset, waits for the previous workers,
 * then starts one worker for each preset that loaded. A worker runs both measurements and writes
 * to its own slot of a vector sized beforehand, so results keep the order of the texts.
 */
#include "processor/level/LevelCheck.h"

#include "processor/PluginProcessor.h"

#include <algorithm>
#include <memory>
#include <thread>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 256;
    // As a fraction of 127 this is about 0.85, the velocity measurePresetLevel plays with, which
    // keeps the two results comparable.
    constexpr juce::uint8 kVelocity = 108;
}

PassageLevel measurePlayedLevel (TonvaleProcessor& processor, const std::vector<PhraseNote>& notes)
{
    processor.setRateAndBufferSizeDetails (kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);

    const int numSamples = passageLengthSamples (notes);
    juce::AudioBuffer<float> output (2, numSamples);
    juce::AudioBuffer<float> block (2, kBlock);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += kBlock)
    {
        const int n = std::min (kBlock, numSamples - start);
        midi.clear();

        for (const auto& note : notes)
        {
            const auto on = (int) (note.start * kRate);
            const auto off = (int) ((note.start + note.length) * kRate);

            // The half-open range puts an event in exactly one block. A note at 0.5 s is sample
            // 24000, so it goes into the block starting at 23808 with offset 192.
            if (on >= start && on < start + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, note.note, kVelocity), on - start);

            if (off >= start && off < start + n)
                midi.addEvent (juce::MidiMessage::noteOff (1, note.note), off - start);
        }

        // The last block may be short: a passage of 144000 samples ends with 128. The final
        // argument keeps the allocation when the size shrinks.
        block.setSize (2, n, false, false, true);
        block.clear();
        processor.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, n);
    }

    return measurePassage (output.getReadPointer (0), output.getReadPointer (1), numSamples);
}

std::vector<LevelCheck> checkPresetLevels (const juce::StringArray& presetTexts, int numThreads)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto numWorkers = (size_t) std::max (1, numThreads);
    std::vector<LevelCheck> checks ((size_t) presetTexts.size());

    // Each passage gets a new processor, so random phases and free-running modulation start where
    // the measurement's new engine starts them, whatever was played before. Building and loading
    // go through the parameter tree, a message-thread job: this thread readies the next batch
    // while the workers render the last one.
    std::vector<std::unique_ptr<TonvaleProcessor>> rendering;
    std::vector<std::thread> workers;

    // An extra pass joins the last workers: five loadable texts on two threads start 2, 2 and 1
    // workers, and the pass at first = 6 only waits for the final one.
    for (size_t first = 0; first < checks.size() || ! workers.empty(); first += numWorkers)
    {
        const size_t count = first < checks.size() ? std::min (numWorkers, checks.size() - first) : 0;
        std::vector<std::unique_ptr<TonvaleProcessor>> ready;
        std::vector<juce::var> documents;

        for (size_t k = 0; k < count; ++k)
        {
            const auto& text = presetTexts[(int) (first + k)];
            documents.push_back (juce::JSON::parse (text));

            for (int passage = 0; passage < 2; ++passage)
            {
                ready.push_back (std::make_unique<TonvaleProcessor>());

                if (! documents.back().isObject() || ! ready.back()->loadStateJson (text))
                    ready.back().reset();
            }
        }

        // Workers hold raw pointers to the processors in rendering, so they must finish before the
        // move below destroys that batch.
        for (auto& worker : workers)
            worker.join();

        workers.clear();
        rendering = std::move (ready);

        for (size_t k = 0; k < count; ++k)
        {
            auto* phrasePlayer = rendering[2 * k].get();
            auto* triadPlayer = rendering[2 * k + 1].get();

            if (phrasePlayer == nullptr || triadPlayer == nullptr)
                continue;

            auto& check = checks[first + k];
            check.category = documents[k]["category"].toString();

            // params is captured by value because documents ends with this pass, while the worker
            // may run on into the next.
            workers.emplace_back ([&check, phrasePlayer, triadPlayer, params = documents[k]["params"]]
            {
                check.measured = measurePresetLevel (params, check.category);
                check.played.phrase = measurePlayedLevel (*phrasePlayer, phraseFor (check.category));
                check.played.triad = measurePlayedLevel (*triadPlayer, levelTriad());
                check.played.masterDb = check.measured.masterDb;
            });
        }
    }

    return checks;
}

PresetLevel LevelCheck::withWorstPeaks (PresetLevel level) const
{
    // The incoming peaks are overwritten, while loudness and master pass through: -3 dB measured
    // and -2.5 dB played give -2.5 dB.
    level.phrase.peakDb = std::max (measured.phrase.peakDb, played.phrase.peakDb);
    level.triad.peakDb = std::max (measured.triad.peakDb, played.triad.peakDb);
    return level;
}
