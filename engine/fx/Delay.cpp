#include "engine/fx/Delay.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Silence.h"
#include "params/Divisions.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

void Delay::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (delayLineLength (2.6f, sampleRate));
}

void Delay::reset() noexcept
{
    for (auto& line : lines)
        line.clear();

    delaySamples = 0.0f;
}

float Delay::targetDelaySamples (const FxContext& ctx) const noexcept
{
    const bool synced = ctx.value (FxField::dly_sync) > 0.5f;
    const float seconds = synced ? delayDivision ((int) ctx.value (FxField::dly_div)) * (60.0f / std::max (20.0f, ctx.bpm) * 4.0f)
                                 : ctx.value (FxField::dly_time) / 1000.0f;
    const float target = seconds * sampleRate;

    // The glide and the interpolated read stay clear of the write position at either end.
    if (target < 1.0f)
        return 1.0f;

    return std::min (target, (float) (lines[0].getSize() - 6));
}

void Delay::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float target = targetDelaySamples (ctx);

    if (delaySamples <= 0.0f)
        delaySamples = target;

    const float glide = onePoleCoeffForSeconds (0.08f, sampleRate);
    const float toneCoeff = onePoleCoeffForHz (ctx.value (FxField::dly_tone), sampleRate);
    const float bassCoeff = onePoleCoeffForHz (90.0f, sampleRate);
    const float feedback = ctx.value (FxField::dly_feedback);
    const bool pingPong = ctx.value (FxField::dly_pingpong) > 0.5f;
    const float mix = ctx.value (FxField::dly_mix);

    float time = delaySamples;
    auto tone = toneLowPass;
    auto bass = bassLowPass;

    for (int i = 0; i < n; ++i)
    {
        time += (target - time) * glide;

        const float x[2] = { left[i], right[i] };
        const float tap[2] = { lines[0].read (time), lines[1].read (time) };
        float fb[2];

        for (std::size_t c = 0; c < 2; ++c)
        {
            tone[c] += (tap[c] - tone[c]) * toneCoeff;
            bass[c] += (tone[c] - bass[c]) * bassCoeff;
            fb[c] = std::tanh (feedback * (tone[c] - bass[c]));
        }

        // Ping-pong feeds the mono input to the left line only and crosses the feedback, so
        // the echoes alternate left, right, left.
        if (pingPong)
        {
            lines[0].push (0.5f * (x[0] + x[1]) + fb[1]);
            lines[1].push (fb[0]);
        }
        else
        {
            lines[0].push (x[0] + fb[0]);
            lines[1].push (x[1] + fb[1]);
        }

        left[i] = mixDryWet (x[0], tap[0], mix);
        right[i] = mixDryWet (x[1], tap[1], mix);
    }

    delaySamples = time;
    toneLowPass = tone;
    bassLowPass = bass;
}

// The feedback is 0..0.95, so the loop writes tanh (+0) = +0.
bool Delay::passSilence (int n, const FxContext& ctx) noexcept
{
    if (! lines[0].isSilent() || ! lines[1].isSilent()
        || ! std::all_of (toneLowPass.begin(), toneLowPass.end(), isPositiveZero)
        || ! std::all_of (bassLowPass.begin(), bassLowPass.end(), isPositiveZero))
        return false;

    const float target = targetDelaySamples (ctx);

    if (delaySamples <= 0.0f)
        delaySamples = target;

    const float glide = onePoleCoeffForSeconds (0.08f, sampleRate);

    for (int i = 0; i < n; ++i)
        delaySamples += (target - delaySamples) * glide;

    for (auto& line : lines)
        line.pushSilence (n);

    return true;
}

} // namespace tvl
