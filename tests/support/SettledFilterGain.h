#pragma once

// The gain of the voice filter for a sine, measured by running one through it until it settles;
// the engine's and the editor's suites hold what they compute against it.

#include "engine/voice/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace filtertest
{
/** Amplitude of the sine of omega radians a sample, first sample at phase omega * start, that
    fits y best in least squares: exact for a pure sine, whatever part of a cycle y spans. */
inline double fittedAmplitude (const std::vector<float>& y, double omega, double start)
{
    double ss = 0.0, cc = 0.0, sc = 0.0, ys = 0.0, yc = 0.0;

    for (size_t i = 0; i < y.size(); ++i)
    {
        const double phase = omega * (start + (double) i);
        const double s = std::sin (phase), c = std::cos (phase);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y[i] * s;
        yc += y[i] * c;
    }

    const double det = ss * cc - sc * sc;
    return std::hypot ((ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det);
}

/** The gain of a sine of hz through a tvl::Filter prepared for and set to settings at drive 0, in
    control steps as a voice runs it, once it has settled: successive windows of a tenth of a
    second are measured until two agree within 1e-7 (or ten seconds have passed). The level,
    1e-5, keeps the tanh stages linear to about 1e-10, even 40 dB up a resonance. */
inline double settledGain (const tvl::FilterSettings& settings, double hz)
{
    constexpr double amplitude = 1.0e-5;
    const double omega = 2.0 * std::numbers::pi * hz / (double) settings.sampleRate;
    const auto window = (size_t) (settings.sampleRate / 10.0f);

    tvl::Filter filter;
    filter.prepare ({ settings.sampleRate, tvl::kRenderStep, 2 });

    std::vector<float> left (window), right (window);
    double previous = -1.0, gain = 0.0;

    for (size_t start = 0; start < 100 * window; start += window)
    {
        for (size_t i = 0; i < window; ++i)
            left[i] = right[i] = (float) (amplitude * std::sin (omega * (double) (start + i)));

        for (size_t i = 0; i < window; i += tvl::kRenderStep)
        {
            const int n = (int) std::min<size_t> (tvl::kRenderStep, window - i);
            filter.set (settings.type, settings.cutoffHz, settings.resonance, 0.0f, settings.sampleRate);
            filter.processBlock (left.data() + i, right.data() + i, n, settings.mix);
        }

        gain = fittedAmplitude (left, omega, (double) start) / amplitude;

        if (std::abs (gain - previous) <= 1.0e-7 * std::max (gain, 1.0))
            break;

        previous = gain;
    }

    return gain;
}
} // namespace filtertest
