#pragma once

// Shared fixtures for the effect module tests: parameter values, block-wise runs as the rack
// makes them, test signals, and measurements of tones and echoes.

#include "engine/fx/FxContext.h"
#include "params/ParamSpec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace fxtest
{
using FxValues = std::array<float, tvl::kNumFxFields>;

/** Every effect parameter at its default, then the given fields overridden. */
inline FxValues fxValues (std::initializer_list<std::pair<tvl::FxField, float>> overrides)
{
    FxValues values {};

    for (int i = 0; i < tvl::kNumFxFields; ++i)
        values[(size_t) i] = tvl::paramSpecs()[(size_t) (tvl::kFxBase + i)].defaultValue;

    for (const auto& [field, value] : overrides)
        values[(size_t) field] = value;

    return values;
}

struct Stereo
{
    std::vector<float> left, right;
    bool operator== (const Stereo&) const = default;
};

/** Runs a module over the whole signal in calls of the given lengths (repeated), as the rack
    hands it effect blocks. */
template <typename Module>
Stereo runBlocks (Module& module, Stereo s, const tvl::FxContext& ctx, const std::vector<int>& callLengths = { tvl::kFxBlock })
{
    size_t next = 0;

    for (size_t b = 0; b < s.left.size(); next = (next + 1) % callLengths.size())
    {
        const int n = (int) std::min<size_t> ((size_t) callLengths[next], s.left.size() - b);
        module.process (s.left.data() + b, s.right.data() + b, n, ctx);
        b += (size_t) n;
    }

    return s;
}

/** A freshly prepared module run over the signal with the given values and no held notes. */
template <typename Module>
Stereo runFresh (const Stereo& input, const FxValues& values, float sampleRate = 48000.0f,
                 const std::vector<int>& callLengths = { tvl::kFxBlock })
{
    Module module;
    module.prepare (sampleRate);
    module.reset();
    tvl::FxContext ctx;
    ctx.fxValues = values.data();
    ctx.sampleRate = sampleRate;
    return runBlocks (module, input, ctx, callLengths);
}

/** Uniform noise in -amplitude..amplitude, fixed seed, independent on the two channels. */
inline Stereo noise (size_t length, unsigned seed, float amplitude = 1.0f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    Stereo s { std::vector<float> (length), std::vector<float> (length) };

    for (size_t i = 0; i < length; ++i)
    {
        s.left[i] = dist (rng);
        s.right[i] = dist (rng);
    }

    return s;
}

inline std::vector<float> sine (double hz, double amplitude, size_t length, double sampleRate)
{
    std::vector<float> x (length);

    for (size_t i = 0; i < length; ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * std::numbers::pi * hz * (double) i / sampleRate));

    return x;
}

/** Unit impulses every `spacing` samples from sample 0. */
inline std::vector<float> impulseTrain (size_t length, size_t spacing)
{
    std::vector<float> x (length, 0.0f);

    for (size_t i = 0; i < length; i += spacing)
        x[i] = 1.0f;

    return x;
}

/** Amplitude of the component at `hz` in x[from, to), by correlation with sine and cosine; exact
    for components whose frequencies fit whole cycles into the window. */
inline double amplitudeAt (const std::vector<float>& x, size_t from, size_t to, double hz, double sampleRate)
{
    double sinSum = 0.0, cosSum = 0.0;

    for (size_t i = from; i < to; ++i)
    {
        const double phase = 2.0 * std::numbers::pi * hz * (double) i / sampleRate;
        sinSum += x[i] * std::sin (phase);
        cosSum += x[i] * std::cos (phase);
    }

    return 2.0 / (double) (to - from) * std::hypot (sinSum, cosSum);
}

inline double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;

    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];

    return std::sqrt (sum / (double) (to - from));
}

/** The largest magnitude in x, or infinity when any sample is not finite. */
inline double peak (const std::vector<float>& x)
{
    double largest = 0.0;

    for (float v : x)
    {
        if (! std::isfinite (v))
            return INFINITY;

        largest = std::max (largest, (double) std::abs (v));
    }

    return largest;
}

inline double toDb (double ratio) { return 20.0 * std::log10 (ratio); }

/** One echo of an impulse: its centre in samples after the impulse and its total weight. */
struct Echo
{
    double delay, weight;
};

/** The echoes that an impulse at `start` leaves in y over the next `window` samples (the
    impulse's own sample excluded): each run of non-zero samples is one echo, its centre the
    weighted mean position. A linearly interpolated read at delay d spreads an impulse over two
    samples whose centre is exactly d. */
inline std::vector<Echo> echoesAfter (const std::vector<float>& y, size_t start, size_t window)
{
    std::vector<Echo> echoes;
    double sum = 0.0, moment = 0.0;

    for (size_t k = 1; k <= window && start + k < y.size(); ++k)
    {
        const double v = y[start + k];

        if (v != 0.0)
        {
            sum += v;
            moment += v * (double) k;
        }
        else if (sum != 0.0)
        {
            echoes.push_back ({ moment / sum, sum });
            sum = moment = 0.0;
        }
    }

    if (sum != 0.0)
        echoes.push_back ({ moment / sum, sum });

    return echoes;
}
} // namespace fxtest
