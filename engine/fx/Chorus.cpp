#include "engine/fx/Chorus.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/fx/SweptLineSilence.h"

#include <cmath>
#include <cstddef>

namespace tvl
{

namespace
{
    constexpr float kPi = 3.1415927f;
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kChannelPhaseOffset[2] = { 0.0f, 0.25f };
}

void Chorus::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (delayLineLength (0.05f, sampleRate));
}

void Chorus::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
}

void Chorus::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float increment = ctx.value (FxField::cho_rate) / sampleRate;
    const float mix = ctx.value (FxField::cho_mix);
    const float base = 0.011f * sampleRate;
    const float secondBase = 1.37f * base;
    const float swing = ctx.value (FxField::cho_depth) * 0.006f * sampleRate;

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

            line.push (x);
            const float tap1 = line.read ((0.5f * std::sin (angle) + 0.5f) * swing + base);
            const float tap2 = line.read ((0.5f * std::sin (angle + kPi) + 0.5f) * swing + secondBase);

            channels[c][i] = mixDryWet (x, 0.5f * (tap1 + tap2), mix);
        }
    }

    phase = ph;
}

bool Chorus::passSilence (int n, const FxContext& ctx) noexcept
{
    return passSilentSweep (lines, phase, ctx.value (FxField::cho_rate) / sampleRate, n);
}

} // namespace tvl
