#include "engine/fx/Flanger.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/fx/SweptLineSilence.h"

#include <cmath>
#include <cstddef>

namespace tvl
{

namespace
{
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kChannelPhaseOffset[2] = { 0.0f, 0.25f };
}

void Flanger::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (delayLineLength (0.02f, sampleRate));
}

void Flanger::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
}

void Flanger::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float increment = ctx.value (FxField::fla_rate) / sampleRate;
    const float feedback = ctx.value (FxField::fla_feedback);
    const float mix = ctx.value (FxField::fla_mix);
    const float swing = ctx.value (FxField::fla_depth) * 0.006f * sampleRate;
    const float minDelay = 0.0005f * sampleRate;

    float* const channels[2] = { left, right };
    float ph = phase;

    for (int i = 0; i < n; ++i)
    {
        advanceLfoPhase (ph, increment);

        for (int c = 0; c < 2; ++c)
        {
            auto& line = lines[(std::size_t) c];
            const float x = channels[c][i];
            const float angle = kTwoPi * (ph + kChannelPhaseOffset[c]);

            // Read before the write: the write needs the tap for its feedback.
            const float tap = line.read ((0.5f - 0.5f * std::cos (angle)) * swing + minDelay + 1.0f);
            line.push (std::tanh (feedback * tap + x));

            channels[c][i] = mixDryWet (x, 0.5f * (tap + x), mix);
        }
    }

    phase = ph;
}

// The loop writes tanh (feedback * 0 + 0), which is +0 for either sign of the feedback.
bool Flanger::passSilence (int n, const FxContext& ctx) noexcept
{
    return passSilentSweep (lines, phase, ctx.value (FxField::fla_rate) / sampleRate, n);
}

} // namespace tvl
