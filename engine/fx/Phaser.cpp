/*
 * Sweeps a chain of first-order all-passes per channel and mixes its output with the input. In
 * process the LFO phase sets a frequency through sweepHz, allpassCoefficient turns it into the one
 * coefficient a channel's stages share, and the saturated chain output returns in the next sample.
 * process works on copies of the memories, feedback and phase and stores them back at its end;
 * passSilence checks the first two and moves only the phase.
 */
#include "engine/fx/Phaser.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/dsp/Silence.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tvl
{

namespace
{
    constexpr float kPi = 3.1415927f;
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kChannelPhaseOffset[2] = { 0.0f, 0.25f };

    // (a + z^-1) / (1 + a z^-1) passes -90 degrees where tan(pi f / sr) = t.
    float allpassCoefficient (float hz, float sampleRate) noexcept
    {
        // A quarter of the rate gives t = 1 and a = 0. The 0.45 limit in sweepHz keeps t positive
        // and finite, so a stays inside -1..1 and the stages stay stable.
        const float t = std::tan (kPi * hz / sampleRate);
        return (t - 1.0f) / (t + 1.0f);
    }
}

void Phaser::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
}

float Phaser::sweepHz (float angle, float depth, float sampleRate) noexcept
{
    // At depth 1 the sweep runs from 220 Hz through about 1047 Hz at angle 0 to about 4978 Hz.
    const float hz = 220.0f * std::exp2 ((0.5f * std::sin (angle) + 0.5f) * depth * 4.5f);
    return std::min (hz, 0.45f * sampleRate);
}

void Phaser::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float increment = ctx.value (FxField::pha_rate) / sampleRate;
    const float depth = ctx.value (FxField::pha_depth);
    const float feedbackAmount = ctx.value (FxField::pha_feedback);
    const float mix = ctx.value (FxField::pha_mix);

    float* const channels[2] = { left, right };
    auto memories = stages;
    auto fed = feedback;
    float ph = phase;
    float coeffs[2] = { 0.0f, 0.0f };

    for (int i = 0; i < n; ++i)
    {
        advanceLfoPhase (ph, increment);

        if (i % coefficientHold == 0)
            for (int c = 0; c < 2; ++c)
                coeffs[c] = allpassCoefficient (sweepHz (kTwoPi * (ph + kChannelPhaseOffset[c]), depth, sampleRate), sampleRate);

        for (int c = 0; c < 2; ++c)
        {
            const float x = channels[c][i];
            const float a = coeffs[c];
            float w = x + fed[(std::size_t) c] * feedbackAmount;

            for (auto& m : memories[(std::size_t) c])
            {
                // One memory per stage holds w - a y for the next sample, so it must be updated
                // before w becomes y. With a = 0.5, an input of 1 then 0 gives 0.5 then 0.75.
                const float y = a * w + m;
                m = w - a * y;
                w = y;
            }

            // Within 3e-7 relative (-130 dB) of tanh: far below hearing, even round the loop.
            fed[(std::size_t) c] = fastTanh (w);
            channels[c][i] = mixDryWet (x, w, mix);
        }
    }

    stages = memories;
    feedback = fed;
    phase = ph;
}

// With +0 in and +0 memories every stage gives a * 0 + 0 = +0 for either sign of a.
bool Phaser::passSilence (int n, const FxContext& ctx) noexcept
{
    for (const auto& channel : stages)
        if (! std::all_of (channel.begin(), channel.end(), isPositiveZero))
            return false;

    if (! std::all_of (feedback.begin(), feedback.end(), isPositiveZero))
        return false;

    const float increment = ctx.value (FxField::pha_rate) / sampleRate;

    // Stepping sample by sample repeats the rounding and wraps of process, so the phase ends on
    // the same value.
    for (int i = 0; i < n; ++i)
        advanceLfoPhase (phase, increment);

    return true;
}

} // namespace tvl
