/*
 * Plays one periodic wave by stepping a phase through 0..1 and evaluating a shape at it. The shape
 * is a template argument, so the switch runs once per call and not per sample. The phase carries
 * over between calls, which joins consecutive blocks without a jump.
 */
#include "engine/voice/SubOsc.h"

#include "engine/voice/PanLaw.h"
#include "engine/dsp/SineApprox.h"

#include <algorithm>
#include <cassert>

namespace tvl
{

namespace
{
// Per-sample increments above this would make the polyBLEP windows of one cycle overlap.
constexpr double kMaxIncrement = 0.45;

// The polyBLEP residual around a jump at phase 0, for a phase x and increment dt.
inline float blep (float x, float dt) noexcept
{
    // Just after the jump the residual climbs from -1 to 0; just before it, the second branch
    // climbs from 0 to 1. A dt of 0 enters neither branch, so hz = 0 does not divide by zero.
    if (x < dt)
    {
        const float t = x / dt;
        return 2.0f * t - t * t - 1.0f;
    }

    if (x > 1.0f - dt)
    {
        const float t = (x - 1.0f) / dt;
        return t * t + 2.0f * t + 1.0f;
    }

    return 0.0f;
}

template <SubShape shape>
inline float waveAt (float p, float dt) noexcept
{
    if constexpr (shape == SubShape::triangle)
        return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    else if constexpr (shape == SubShape::saw)
        return 2.0f * p - 1.0f - blep (p, dt);
    else if constexpr (shape == SubShape::square)
    {
        // Shifting by half a cycle brings the falling jump at 0.5 to phase 0: p = 0.75 gives 1.25,
        // wrapped to 0.25.
        const float half = p + 0.5f;
        return (p < 0.5f ? 1.0f : -1.0f) + blep (p, dt) - blep (half >= 1.0f ? half - 1.0f : half, dt);
    }
    else
        return sinOfTurns (p);
}

template <SubShape shape>
void renderShape (double& phase, float dt, PanGains gains, float* left, float* right, float* mono, int n) noexcept
{
    double p = phase;

    for (int j = 0; j < n; ++j)
    {
        const float value = waveAt<shape> ((float) p, dt);
        left[j] += value * gains.left;
        right[j] += value * gains.right;
        mono[j] = value;
        p += (double) dt;

        // One subtraction is enough, as dt is at most 0.45.
        if (p >= 1.0)
            p -= 1.0;
    }

    phase = p;
}
}

void SubOsc::render (SubShape shape, float hz, float level, float pan, float sampleRate,
                     float* left, float* right, float* mono, int n) noexcept
{
    assert (sampleRate > 0.0f && hz >= 0.0f);

    auto gains = panGains (pan);
    gains.left *= level;
    gains.right *= level;

    // 30 kHz at 48 kHz would step 0.625 and is held at 0.45.
    const auto dt = (float) std::min ((double) hz / (double) sampleRate, kMaxIncrement);

    switch (shape)
    {
        case SubShape::triangle: renderShape<SubShape::triangle> (phase, dt, gains, left, right, mono, n); break;
        case SubShape::saw:      renderShape<SubShape::saw> (phase, dt, gains, left, right, mono, n); break;
        case SubShape::square:   renderShape<SubShape::square> (phase, dt, gains, left, right, mono, n); break;
        default:                 renderShape<SubShape::sine> (phase, dt, gains, left, right, mono, n); break;
    }
}

} // namespace tvl
