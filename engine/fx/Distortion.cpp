#include "engine/fx/Distortion.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Silence.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

void Distortion::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
}

void Distortion::reset() noexcept
{
    for (auto& h : halfbands)
        h.clear();
}

void Distortion::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float d = ctx.value (FxField::dist_drive);
    const Settings s { d,
                       std::pow (10.0f, 36.0f * d / 20.0f),
                       onePoleCoeffForHz (ctx.value (FxField::dist_tone), sampleRate),
                       std::exp2 (16.0f - 13.0f * d),
                       1.0f / (1.0f + 1.2f * d),
                       ctx.value (FxField::dist_mix) };

    const float g = s.gain, k = s.compensation;
    const float foldScale = (1.0f + 9.0f * d) * 3.1415927f * 0.5f;

    const auto soft = [g, k] (float y) { return std::tanh (y * g) * k; };
    const auto hard = [g, k] (float y) { return std::clamp (y * g, -1.0f, 1.0f) * k; };
    const auto fold = [foldScale] (float y) { return 0.8f * std::sin (y * foldScale); };
    // Negative half-waves get less gain, which makes even harmonics and a DC offset.
    const auto tube = [g, k] (float y) { return y > 0.0f ? std::tanh (y * g) * k : std::tanh (0.45f * y * g) / 0.7f * k; };
    const auto rectify = [g, k] (float y) { return std::abs (std::tanh (y * g)) * k * 1.6f; };

    const auto mode = (DistMode) (int) ctx.value (FxField::dist_mode);

    if (mode == DistMode::crush)
    {
        processCrush (left, right, n, s);
        return;
    }

    for (int c = 0; c < 2; ++c)
    {
        float* x = c == 0 ? left : right;

        switch (mode)
        {
            case DistMode::hard:    processOversampled (x, n, c, false, s, hard); break;
            case DistMode::fold:    processOversampled (x, n, c, false, s, fold); break;
            case DistMode::tube:    processOversampled (x, n, c, true, s, tube); break;
            case DistMode::rectify: processOversampled (x, n, c, true, s, rectify); break;
            default:                processOversampled (x, n, c, false, s, soft); break;
        }
    }
}

template <typename Shape>
void Distortion::processOversampled (float* x, int n, int channel, bool blockDc, const Settings& s, Shape shape) noexcept
{
    auto& up = halfbands[(std::size_t) channel];
    auto& down = halfbands[(std::size_t) (2 + channel)];
    auto dc = dcBlocker[(std::size_t) channel];
    float lowPass = tone[(std::size_t) channel];

    for (int i = 0; i < n; ++i)
    {
        const auto pair = up.upsample (x[i]);
        float z = down.downsample (shape (pair.first), shape (pair.second));

        if (blockDc)
        {
            const float out = z - dc[0] + 0.995f * dc[1];
            dc = { z, out };
            z = out;
        }

        lowPass += (z - lowPass) * s.toneCoeff;
        x[i] = mixDryWet (x[i], lowPass, s.mix);
    }

    dcBlocker[(std::size_t) channel] = dc;
    tone[(std::size_t) channel] = lowPass;
}

void Distortion::processCrush (float* left, float* right, int n, const Settings& s) noexcept
{
    // The hold length is fractional; the counter keeps the remainder, so drive 0.5 holds
    // alternately 12 and 13 samples.
    const float holdSamples = 1.0f + 23.0f * s.drive;
    const bool everySample = s.drive < 0.01f;
    float count = crushCount;
    auto held = crushHeld;
    auto lowPass = tone;

    for (int i = 0; i < n; ++i)
    {
        float* x[2] = { left + i, right + i };
        count += 1.0f;
        bool fresh = everySample;

        if (count >= holdSamples)
        {
            count -= holdSamples;
            fresh = true;
        }

        for (std::size_t c = 0; c < 2; ++c)
        {
            const float in = *x[c];

            if (fresh)
                held[c] = std::round (in * s.levels) / s.levels;

            lowPass[c] += (held[c] - lowPass[c]) * s.toneCoeff;
            *x[c] = mixDryWet (in, lowPass[c], s.mix);
        }
    }

    crushCount = count;
    crushHeld = held;
    tone = lowPass;
}

// Every oversampled shape maps +0 to +0; the crush mode counts samples, so it always runs.
bool Distortion::passSilence (int n, const FxContext& ctx) noexcept
{
    if ((DistMode) (int) ctx.value (FxField::dist_mode) == DistMode::crush
        || ! std::all_of (tone.begin(), tone.end(), isPositiveZero)
        || ! std::all_of (dcBlocker.begin(), dcBlocker.end(), [] (const auto& dc) { return std::all_of (dc.begin(), dc.end(), isPositiveZero); })
        || ! std::all_of (halfbands.begin(), halfbands.end(), [] (const Halfband& h) { return h.isSilent(); }))
        return false;

    // Each sample stores two samples at twice the rate, into the upsamplers and the downsamplers alike.
    for (auto& h : halfbands)
        h.pushSilence (2 * n);

    return true;
}

} // namespace tvl
