/*
 * Measures how loud a preset plays on a bare engine and derives the master setting that levels it.
 * measurePresetLevel renders the phrase and the triad and hands each to measurePassage, whose
 * loudness and peaks levelCorrectionDb weighs against the category's target and the peak ceiling.
 * levelledMasterDb turns that correction into a master value, and levelFitOf judges a measurement
 * against the same target and ceiling.
 */
#include "processor/level/PresetLevel.h"

#include "engine/Engine.h"
#include "params/ParamSpec.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr float kBpm = 124.0f;
    constexpr float kVelocity = 0.85f;
    constexpr int kBlock = 256;
    constexpr double kTailSeconds = 1.0;
    constexpr int kWindow = kLevelWindowSamples;
    constexpr float kGateDb = 20.0f;
    constexpr float kFloorDb = -120.0f;
    constexpr double kTriadSeconds = 2.0;

    void applyParams (tvl::Engine& engine, const juce::var& params)
    {
        auto* object = params.getDynamicObject();

        if (object == nullptr)
            return;

        for (const auto& property : object->getProperties())
        {
            const int index = tvl::findParam (property.name.toString().toStdString());

            if (index < 0)
                continue;

            // Text is first converted as a number, and that value stands when no choice identifier
            // matches; a match replaces it with the choice's index.
            float value = (float) (double) property.value;

            if (property.value.isString())
            {
                const auto& choices = tvl::paramSpecs()[(size_t) index].choices;
                const auto id = property.value.toString().toStdString();

                for (size_t k = 0; k < choices.size(); ++k)
                    if (choices[k].id == id)
                        value = (float) k;
            }

            engine.setParam (index, value);
        }
    }

    std::unique_ptr<tvl::Engine> preparedEngine (const juce::var& params)
    {
        // Values first: prepare settles the master gain at the value the engine then holds, so
        // the opening is measured at the preset's level, not on a glide from the default.
        auto engine = std::make_unique<tvl::Engine>();
        applyParams (*engine, params);
        engine->bpm = kBpm;
        engine->prepare (kRate);
        return engine;
    }

    PassageLevel renderAndMeasure (tvl::Engine& engine, const std::vector<PhraseNote>& phrase)
    {
        const int numSamples = passageLengthSamples (phrase);
        std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);
        const juce::ScopedNoDenormals noDenormals;

        for (int start = 0; start < numSamples; start += kBlock)
        {
            const int n = std::min (kBlock, numSamples - start);

            for (const auto& note : phrase)
            {
                const auto on = (int) (note.start * kRate);
                const auto off = (int) ((note.start + note.length) * kRate);

                // The engine is given no offset within the block, so a note at sample 24000 starts
                // with the block at 23808, 4 ms early.
                if (on >= start && on < start + n)
                    engine.noteOn (note.note, kVelocity);

                if (off >= start && off < start + n)
                    engine.noteOff (note.note);
            }

            engine.render (left.data() + start, right.data() + start, n);
        }

        return measurePassage (left.data(), right.data(), numSamples);
    }
}

float loudnessTargetDb (const juce::String& category)
{
    if (category == "FX")
        return -19.0f;

    if (category == "Pad")
        return -18.0f;

    return -17.0f;
}

std::vector<PhraseNote> levelTriad()
{
    return { { 60, 0.0, kTriadSeconds }, { 64, 0.0, kTriadSeconds }, { 67, 0.0, kTriadSeconds } };
}

int passageLengthSamples (const std::vector<PhraseNote>& notes)
{
    double end = 0.0;

    for (const auto& note : notes)
        end = std::max (end, note.start + note.length);

    return notes.empty() ? (int) kRate : (int) ((end + kTailSeconds) * kRate);
}

PassageLevel measurePassage (const float* left, const float* right, int numSamples)
{
    std::vector<float> windows;
    float peak = 0.0f;

    for (int w = 0; (w + 1) * kWindow <= numSamples; ++w)
    {
        double sum = 0.0;

        for (int i = w * kWindow; i < (w + 1) * kWindow; ++i)
        {
            sum += (double) left[i] * left[i] + (double) right[i] * right[i];
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
        }

        // Dividing by the samples of both channels gives the mean power per channel. The 1e-12
        // keeps log10 finite on digital silence and puts such a window at -120 dB.
        windows.push_back ((float) (10.0 * std::log10 (sum / (2.0 * kWindow) + 1e-12)));
    }

    PassageLevel level;

    if (windows.empty())
        return level;

    // A gate relative to the loudest window keeps rests and faded tails from pulling the loudness
    // down. Windows at -15, -18 and -40 dB set the gate at -35 dB, and the mean power of the first
    // two is about -16.2 dB.
    const float gate = *std::max_element (windows.begin(), windows.end()) - kGateDb;
    double power = 0.0;
    int kept = 0;

    for (float db : windows)
    {
        // The loudest window lies above its own gate, so for finite samples kept is at least 1
        // when the power is divided by it.
        if (db > gate)
        {
            power += std::pow (10.0, db / 10.0);
            ++kept;
        }
    }

    level.loudnessDb = (float) (10.0 * std::log10 (power / kept));
    // The peak was gathered over every full window, including those the gate drops from the
    // loudness.
    level.peakDb = peak > 0.0f ? std::max (kFloorDb, 20.0f * std::log10 (peak)) : kFloorDb;
    return level;
}

PresetLevel measurePresetLevel (const juce::var& params, const juce::String& category)
{
    PresetLevel level;
    const auto engine = preparedEngine (params);
    level.masterDb = engine->param (tvl::findParam ("master"));
    level.phrase = renderAndMeasure (*engine, phraseFor (category));
    level.triad = renderAndMeasure (*preparedEngine (params), levelTriad());
    return level;
}

float levelCorrectionDb (const PresetLevel& level, const juce::String& category)
{
    // For a -17 dB target, a phrase at -20 dB with a -6 dB peak and a triad peaking at -3 dB allow
    // +3, +5 and +2 dB. The triad decides, and the phrase ends at -18 dB, below its target. The
    // result is negative for a sound that is too loud.
    return std::min ({ loudnessTargetDb (category) - level.phrase.loudnessDb,
                       kLevelPeakCeilingDb - level.phrase.peakDb,
                       kLevelPeakCeilingDb - level.triad.peakDb });
}

float levelledMasterDb (const PresetLevel& level, const juce::String& category)
{
    // The clamp can cut the correction short: a silent sound at -120 dB with a -17 dB target asks
    // for +103 dB and lands at +6 dB.
    return std::clamp (level.masterDb + levelCorrectionDb (level, category), kLevelMinMasterDb, kLevelMaxMasterDb);
}

LevelFit levelFitOf (const PresetLevel& level, const juce::String& category, float toleranceDb)
{
    // levelledMasterDb puts a binding peak on the ceiling exactly; float rounding of the dB sums
    // may leave it up to 0.01 dB above.
    constexpr float roundingDb = 0.01f;
    const float peakDb = std::max (level.phrase.peakDb, level.triad.peakDb);
    const float belowTargetDb = loudnessTargetDb (category) - level.phrase.loudnessDb;

    // Tested before loudness, so a sound on its target is still out of rule when a peak is too
    // high.
    if (peakDb > kLevelPeakCeilingDb + roundingDb)
        return LevelFit::outOfRule;

    if (std::abs (belowTargetDb) <= toleranceDb)
        return LevelFit::onTarget;

    // With a tolerance of 0.5 dB, a sound 2 dB below target whose higher peak is -1.3 dB counts as
    // held, since -1.3 is not below -1.5; at -3 dB it would be out of rule.
    if (belowTargetDb > 0.0f && peakDb >= kLevelPeakCeilingDb - toleranceDb)
        return LevelFit::heldByPeak;

    return LevelFit::outOfRule;
}
