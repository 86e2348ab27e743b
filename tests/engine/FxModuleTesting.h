#pragma once

// Shared fixtures for the effect module tests: parameter values, block-wise runs as the rack
// makes them, test signals, and measurements of tones and echoes.

#include "engine/fx/FxContext.h"
#include "params/ParamSpec.h"

#include <gtest/gtest.h>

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

/** A module prepared and reset at the rate, with its own parameter values and a context that
    reads them; processes as the rack does. The context points into the values, so a run is
    never copied. */
template <typename Module>
struct ModuleRun
{
    ModuleRun (const FxValues& newValues, float sampleRate) : values (newValues)
    {
        ctx.fxValues = values.data();
        ctx.sampleRate = sampleRate;
        module.prepare (sampleRate);
        module.reset();
    }

    ModuleRun (const ModuleRun&) = delete;
    ModuleRun& operator= (const ModuleRun&) = delete;

    /** Runs the signal through in calls of blockLength samples. */
    Stereo process (Stereo s, int blockLength = tvl::kFxBlock)
    {
        return runBlocks (module, std::move (s), ctx, { blockLength });
    }

    /** Runs the same signal on both channels, which must come out equal. */
    std::vector<float> processBoth (const std::vector<float>& x, int blockLength = tvl::kFxBlock)
    {
        auto out = process ({ x, x }, blockLength);
        EXPECT_EQ (out.left, out.right) << "equal inputs must give equal channels";
        return out.left;
    }

    FxValues values;
    tvl::FxContext ctx;
    Module module;
};

/** A freshly prepared module run over the signal with the given values and no held notes. */
template <typename Module>
Stereo runFresh (const Stereo& input, const FxValues& values, float sampleRate = 48000.0f,
                 const std::vector<int>& callLengths = { tvl::kFxBlock })
{
    ModuleRun<Module> run (values, sampleRate);
    return runBlocks (run.module, input, run.ctx, callLengths);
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

/** Uniform noise in -1..1, fixed seed, one channel. */
inline std::vector<float> monoNoise (size_t length, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> x (length);

    for (auto& v : x)
        v = dist (rng);

    return x;
}

/** One impulse of the given heights at sample 0 of each channel, then silence. */
inline Stereo impulse (size_t length, float left = 1.0f, float right = 1.0f)
{
    Stereo s { std::vector<float> (length), std::vector<float> (length) };
    s.left[0] = left;
    s.right[0] = right;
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

/** The same impulse train, of the given height, on both channels. */
inline Stereo impulsesOnBoth (size_t length, size_t spacing, float height = 1.0f)
{
    auto x = impulseTrain (length, spacing);

    for (auto& v : x)
        v *= height;

    return { x, x };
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
