/*
 * Plays a phrase through a private engine into memory, then reduces the stereo result to one gated
 * loudness and one peak. Parameters go in before the first block, notes are fed block by block as
 * rendering advances, and the finished buffers are then cut into windows whose levels decide which
 * of them count.
 */
#include "PhraseLevel.h"

#include "engine/Engine.h"
#include "params/ParamSpec.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr float kBpm = 124.0f;
    constexpr float kVelocity = 0.85f;
    constexpr int kBlock = 256;
    constexpr int kWindow = 2400;
    constexpr float kGateDb = 20.0f;
    constexpr float kFloorDb = -120.0f;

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

            float value = (float) (double) property.value;

            if (property.value.isString())
            {
                const auto& choices = tvl::paramSpecs()[(size_t) index].choices;
                const auto id = property.value.toString().toStdString();

                // A choice is stored by its id and the engine takes its index, so the third choice
                // becomes 2.0.
                for (size_t k = 0; k < choices.size(); ++k)
                    if (choices[k].id == id)
                        value = (float) k;
            }

            engine.setParam (index, value);
        }
    }
}

PhraseLevel measurePhraseLevel (const juce::var& params, const std::vector<PhraseNote>& phrase)
{
    auto engine = std::make_unique<tvl::Engine>();
    engine->prepare (kRate);
    applyParams (*engine, params);
    engine->bpm = kBpm;

    double end = 0.0;

    for (const auto& note : phrase)
        end = std::max (end, note.start + note.length);

    // The extra second keeps release tails: a phrase ending at 2.0 s renders 144000 samples, or 60
    // windows.
    const int numSamples = phrase.empty() ? (int) kRate : (int) ((end + 1.0) * kRate);
    std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);

    for (int start = 0; start < numSamples; start += kBlock)
    {
        const int n = std::min (kBlock, numSamples - start);

        for (const auto& note : phrase)
        {
            const auto on = (int) (note.start * kRate);
            const auto off = (int) ((note.start + note.length) * kRate);

            // Events take effect at the start of the block containing them, up to 255 samples
            // early.
            if (on >= start && on < start + n)
                engine->noteOn (note.note, kVelocity);

            if (off >= start && off < start + n)
                engine->noteOff (note.note);
        }

        engine->render (left.data() + start, right.data() + start, n);
    }

    std::vector<float> windows;
    float peak = 0.0f;

    // Only whole windows count; leftover samples affect neither loudness nor peak.
    for (int w = 0; (w + 1) * kWindow <= numSamples; ++w)
    {
        double sum = 0.0;

        for (int i = w * kWindow; i < (w + 1) * kWindow; ++i)
        {
            sum += (double) left[(size_t) i] * left[(size_t) i] + (double) right[(size_t) i] * right[(size_t) i];
            peak = std::max ({ peak, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
        }

        // Averages over both channels; the 1e-12 keeps the logarithm finite, putting silence at
        // -120 dB.
        windows.push_back ((float) (10.0 * std::log10 (sum / (2.0 * kWindow) + 1e-12)));
    }

    PhraseLevel level;

    if (windows.empty())
        return level;

    // The gate follows the loudest window, which itself passes, so kept is at least 1 for finite
    // levels.
    const float gate = *std::max_element (windows.begin(), windows.end()) - kGateDb;
    double power = 0.0;
    int kept = 0;

    for (float db : windows)
    {
        if (db > gate)
        {
            // Averages power, not decibels: windows at -10 and -20 dB give 0.055, about -12.6 dB.
            power += std::pow (10.0, db / 10.0);
            ++kept;
        }
    }

    level.loudnessDb = (float) (10.0 * std::log10 (power / kept));
    level.peakDb = peak > 0.0f ? std::max (kFloorDb, 20.0f * std::log10 (peak)) : kFloorDb;
    return level;
}
