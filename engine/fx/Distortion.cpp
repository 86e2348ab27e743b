#include "engine/fx/Distortion.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/LaneVector.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Silence.h"
#include "engine/dsp/SineApprox.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{

[[gnu::always_inline]] inline Floats8 absOf (Floats8 x) noexcept
{
    return (Floats8) ((Ints8) x & 0x7fffffff);
}

[[gnu::always_inline]] inline float absOf (float x) noexcept
{
    return std::abs (x);
}

/*  The shaped value of x, for one sample (float) or eight lanes (Floats8). fastTanh is within
    3e-7 relative of tanh (about -130 dB) and gives the same bits in every lane as its scalar
    call. */
template <DistMode mode, typename V>
[[gnu::always_inline]] inline V shapeValue (V x, float g, float k) noexcept
{
    if constexpr (mode == DistMode::hard)
    {
        const V driven = x * g;
        // std::clamp's order of tests, so a NaN passes as it would there.
        return (driven < -1.0f ? V {} - 1.0f : 1.0f < driven ? V {} + 1.0f : driven) * k;
    }
    else if constexpr (mode == DistMode::tube)
    {
        // Negative half-waves get less gain, which makes even harmonics and a DC offset.
        return x > 0.0f ? fastTanh (x * g) * k : fastTanh (0.45f * x * g) / 0.7f * k;
    }
    else if constexpr (mode == DistMode::rectify)
    {
        return absOf (fastTanh (x * g)) * k * 1.6f;
    }
    else
    {
        return fastTanh (x * g) * k;
    }
}

// 0.8 sin (y (1 + 9 drive) pi / 2) in turns, within 2.2e-7 of the exact sine; a plain loop over
// it vectorises on its own.
inline float fold (float y, float foldTurns) noexcept
{
    return 0.8f * sinOfTurns (y * foldTurns);
}

// Rounds halves away from zero.
inline float quantise (float x, float levels) noexcept
{
    return std::round (x * levels) / levels;
}

template <DistMode mode>
[[gnu::always_inline]] inline void shapeEach (float* y, int count, float g, float k) noexcept
{
    for (int i = 0; i < count; i += kLanes)
    {
        const Floats8 v = shapeValue<mode> (loadLanes (y + i), g, k);
        storeLanes (y + i, v);
    }
}

/*  Shapes y[0, count) in place, eight samples to a vector; count may stop short of a whole
    vector, the buffer must hold one. The shaper has no memory, so a whole block shapes side by
    side; the AVX2 clone leaves FMA out, so both clones give the same bits. */
TVL_LANE_CLONES void shapeBlock (float* y, int count, DistMode mode, float g, float k, float foldTurns) noexcept
{
    switch (mode)
    {
        case DistMode::hard:    shapeEach<DistMode::hard> (y, count, g, k); break;
        case DistMode::tube:    shapeEach<DistMode::tube> (y, count, g, k); break;
        case DistMode::rectify: shapeEach<DistMode::rectify> (y, count, g, k); break;
        case DistMode::fold:
            for (int i = 0; i < count; ++i)
                y[i] = fold (y[i], foldTurns);
            break;
        default:                shapeEach<DistMode::soft> (y, count, g, k); break;
    }
}
} // namespace

Distortion::Shaping Distortion::Shaping::forDrive (float drive) noexcept
{
    return { std::pow (10.0f, 36.0f * drive / 20.0f),
             1.0f / (1.0f + 1.2f * drive),
             (1.0f + 9.0f * drive) * 0.25f,
             std::exp2 (16.0f - 13.0f * drive) };
}

DistMode Distortion::modeOf (int modeIndex) noexcept
{
    const bool known = modeIndex >= (int) DistMode::soft && modeIndex <= (int) DistMode::rectify;
    return known ? (DistMode) modeIndex : DistMode::soft;
}

float Distortion::shape (DistMode mode, const Shaping& s, float x) noexcept
{
    switch (mode)
    {
        case DistMode::hard:    return shapeValue<DistMode::hard> (x, s.gain, s.compensation);
        case DistMode::fold:    return fold (x, s.foldTurns);
        case DistMode::tube:    return shapeValue<DistMode::tube> (x, s.gain, s.compensation);
        case DistMode::crush:   return quantise (x, s.levels);
        case DistMode::rectify: return shapeValue<DistMode::rectify> (x, s.gain, s.compensation);
        default:                return shapeValue<DistMode::soft> (x, s.gain, s.compensation);
    }
}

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
                       onePoleCoeffForHz (ctx.value (FxField::dist_tone), sampleRate),
                       ctx.value (FxField::dist_mix),
                       Shaping::forDrive (d),
                       modeOf ((int) ctx.value (FxField::dist_mode)) };

    if (s.mode == DistMode::crush)
    {
        processCrush (left, right, n, s);
        return;
    }

    // Every sample's two channels are independent, so each channel runs its passes alone.
    for (int start = 0; start < n; start += maxPass)
    {
        const int count = std::min (maxPass, n - start);
        processOversampled (left + start, count, 0, s);
        processOversampled (right + start, count, 1, s);
    }
}

void Distortion::processOversampled (float* x, int n, int channel, const Settings& s) noexcept
{
    auto& up = halfbands[(std::size_t) channel];
    auto& down = halfbands[(std::size_t) (2 + channel)];

    alignas (32) std::array<float, 2 * maxPass> oversampled;
    std::array<float, maxPass> z;

    up.upsampleBlock (x, oversampled.data(), n);
    shapeBlock (oversampled.data(), 2 * n, s.mode, s.shaping.gain, s.shaping.compensation, s.shaping.foldTurns);
    down.downsampleBlock (oversampled.data(), z.data(), n);

    auto dc = dcBlocker[(std::size_t) channel];
    float lowPass = tone[(std::size_t) channel];

    for (int i = 0; i < n; ++i)
    {
        float wet = z[(std::size_t) i];

        // Tube and rectify are asymmetric, so they leave a DC offset to remove.
        if (s.mode == DistMode::tube || s.mode == DistMode::rectify)
        {
            const float out = wet - dc[0] + dcBlockerPole * dc[1];
            dc = { wet, out };
            wet = out;
        }

        lowPass += (wet - lowPass) * s.toneCoeff;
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
                held[c] = quantise (in, s.shaping.levels);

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
