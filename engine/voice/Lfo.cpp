/*
 * Turns an LFO's phase into a control value in two steps: the first moves the phase and handles
 * the end of a cycle, the second evaluates the shape there. Both work on the Lfo's own fields, so
 * `output` is current only once evaluation has followed the move.
 */
#include "engine/voice/Lfo.h"

#include "engine/EngineConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tvl
{

namespace
{
// Where a one-shot LFO parks: just short of the end, so a saw still reads its top.
constexpr float kOneShotEndPhase = 0.9999f;

float drawnValue (const float* table, float phase) noexcept
{
    if (table == nullptr)
        return 0.0f;

    const float x = (float) kLfoTableSize * phase;
    // At phase 1, x equals the table size: the clamp keeps i on the last point, the fraction
    // becomes 1 and the result is the first point.
    const int i = std::min ((int) x, kLfoTableSize - 1);
    const int next = (i + 1) % kLfoTableSize;
    return table[i] + (table[next] - table[i]) * (x - (float) i);
}
}

float lfoShapeValue (LfoShape shape, float phase, float heldValue, const float* table) noexcept
{
    switch (shape)
    {
        case LfoShape::sine:
            return std::sin (2.0f * std::numbers::pi_v<float> * phase);
        case LfoShape::triangle:
            if (phase < 0.25f)
                return 4.0f * phase;
            if (phase < 0.75f)
                return 2.0f - 4.0f * phase;
            return 4.0f * phase - 4.0f;
        case LfoShape::saw_up:
            return 2.0f * phase - 1.0f;
        case LfoShape::saw_down:
            return 1.0f - 2.0f * phase;
        case LfoShape::square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case LfoShape::sample_hold:
            return heldValue;
        case LfoShape::custom:
            return drawnValue (table, phase);
        default:
            return 0.0f;
    }
}

float lfoSyncRateHz (float bpm, float divisionWholeNotes) noexcept
{
    // At 120 bpm a quarter note (0.25) gives 2 beats a second over 1 beat, so 2 Hz.
    return bpm / 60.0f / (divisionWholeNotes * 4.0f);
}

float Lfo::advance (LfoShape newShape, float rateHz, int numSamples, float sampleRate,
                    Rng& rng, const float* table, bool oneShot) noexcept
{
    movePhase (newShape, rateHz * (float) numSamples / sampleRate, rng, oneShot);
    return evaluate (table);
}

float Lfo::evaluate (const float* table) noexcept
{
    output = lfoShapeValue (shape, phase, heldValue, table);
    outputStale = false;
    return output;
}

void Lfo::endCycle (Rng& rng, bool oneShot) noexcept
{
    if (oneShot)
    {
        // With finished set, movePhase returns early, so the phase stays here until restart.
        phase = kOneShotEndPhase;
        finished = true;
    }
    else
    {
        // Dropping whole cycles lets a long step, say to 2.3, land on 0.3 with a single draw.
        phase -= std::floor (phase);
        heldValue = rng.bipolar();
    }
}

void advanceLfos (std::array<Lfo, kNumLfos>& lfos, const std::array<LfoSettings, kNumLfos>& settings,
                  std::uint32_t wanted, Rng& rng) noexcept
{
    // The phases move in LFO order, as the wraps draw from the generator in that order.
    for (size_t j = 0; j < lfos.size(); ++j)
        lfos[j].movePhase (settings[j].shape, settings[j].phaseStep, rng, settings[j].oneShot);

    // Evaluating draws nothing, so skipping an LFO leaves the random sequence unchanged; wanted =
    // 5 evaluates LFOs 0 and 2.
    for (size_t j = 0; j < lfos.size(); ++j)
        if ((wanted >> j) & 1u)
            lfos[j].evaluate (settings[j].table);
}

void Lfo::restart (float startPhase, Rng& rng) noexcept
{
    phase = startPhase;
    heldValue = rng.bipolar();
    finished = false;
    evaluate (nullptr);
}

} // namespace tvl
