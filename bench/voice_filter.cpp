// The voice filter, one stereo instance per run, at 48 kHz.
//
// Method: fixed-seed noise on both channels, 0.1 s per iteration in 16-sample control steps;
// each step calls `set` with a cutoff sweeping 200 Hz to 6.4 kHz and back (resonance 0.6,
// drive 0 or 0.3, the latter running the tanh drive stage), then filters the step with
// `processBlock`, as a voice does. The per-sample interface runs alongside (perSample:1) to show
// what the block form saves. The input copy into the working buffers is included (a few per cent
// of the cheapest run).
//
// Guards: the worst case the synthesizer allows, 16 voices with two filters each, costs 32 times
// the cpu_per_audio_s counter (CPU seconds per second of audio); it must leave room on one core.
//
// voiceFilterBank runs that worst case whole: 32 filters with their own cutoffs, stepped as the
// engine steps them, either side by side in lanes (`Filter::processBlocks`, lanes:1) or one by
// one (lanes:0); its counter is for all 32 together.
//
// prewarpTangent compares the cutoff prewarp's tangent, std::tan (fast:0) against the filter's
// own tanBelowHalfPi (fast:1), over 4096 cutoffs from 10 Hz to 0.49 of the rate: a filter
// designs once per step, so its counter is the cost of 4096 steps' designs, scalar.

#include "engine/voice/Filter.h"
#include "engine/dsp/Rng.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr float kRate = 48000.0f;
constexpr int kSamples = 4800;
constexpr int kSteps = kSamples / tvl::kRenderStep;

std::vector<float> noise (std::uint32_t seed)
{
    tvl::Rng rng (seed);
    std::vector<float> x (kSamples);
    for (auto& v : x)
        v = 0.5f * rng.bipolar();
    return x;
}

// One sweep up and down per iteration, exponential in frequency.
std::vector<float> sweptCutoffs()
{
    std::vector<float> cutoffs (kSteps);
    for (int s = 0; s < kSteps; ++s)
    {
        const float up = 0.5f - 0.5f * std::cos (2.0f * std::numbers::pi_v<float> * (float) s / (float) kSteps);
        cutoffs[(size_t) s] = 200.0f * std::exp2 (5.0f * up);
    }
    return cutoffs;
}

void voiceFilter (benchmark::State& state)
{
    const auto type = static_cast<tvl::FilterType> (state.range (0));
    const bool perSample = state.range (1) != 0;
    const float drive = state.range (2) != 0 ? 0.3f : 0.0f;

    tvl::Filter filter;
    filter.prepare ({ kRate, tvl::kRenderStep, 2 });

    const auto inputLeft = noise (1);
    const auto inputRight = noise (2);
    const auto cutoffs = sweptCutoffs();
    std::vector<float> left (kSamples), right (kSamples);

    for (auto _ : state)
    {
        std::copy (inputLeft.begin(), inputLeft.end(), left.begin());
        std::copy (inputRight.begin(), inputRight.end(), right.begin());

        for (int s = 0; s < kSteps; ++s)
        {
            filter.set (type, cutoffs[(size_t) s], 0.6f, drive, kRate);
            float* l = left.data() + s * tvl::kRenderStep;
            float* r = right.data() + s * tvl::kRenderStep;

            if (perSample)
            {
                for (int i = 0; i < tvl::kRenderStep; ++i)
                {
                    l[i] = filter.process (0, l[i]);
                    r[i] = filter.process (1, r[i]);
                }
            }
            else
            {
                filter.processBlock (l, r, tvl::kRenderStep, 1.0f);
            }
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    state.counters["cpu_per_audio_s"] = benchmark::Counter ((double) kSamples / (double) kRate,
                                                            benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
}

void voiceFilterBank (benchmark::State& state)
{
    constexpr int numFilters = 2 * tvl::kNumVoices;
    const auto type = static_cast<tvl::FilterType> (state.range (0));
    const bool lanes = state.range (1) != 0;
    const float drive = state.range (2) != 0 ? 0.3f : 0.0f;

    std::vector<tvl::Filter> filters (numFilters);
    std::vector<std::vector<float>> inputs, left (numFilters, std::vector<float> (kSamples)), right = left;

    for (int f = 0; f < numFilters; ++f)
    {
        filters[(size_t) f].prepare ({ kRate, tvl::kRenderStep, 2 });
        inputs.push_back (noise ((std::uint32_t) f + 1));
    }

    const auto cutoffs = sweptCutoffs();
    std::vector<tvl::Filter*> filterPointers;
    std::vector<float*> lefts (numFilters), rights (numFilters);
    const std::vector<float> mixes (numFilters, 1.0f);

    for (auto& filter : filters)
        filterPointers.push_back (&filter);

    for (auto _ : state)
    {
        for (size_t f = 0; f < (size_t) numFilters; ++f)
        {
            std::copy (inputs[f].begin(), inputs[f].end(), left[f].begin());
            std::copy (inputs[(f + 1) % numFilters].begin(), inputs[(f + 1) % numFilters].end(), right[f].begin());
        }

        for (int s = 0; s < kSteps; ++s)
        {
            for (size_t f = 0; f < (size_t) numFilters; ++f)
            {
                // Each filter a little higher than the last, as voices over the keyboard.
                filters[f].set (type, cutoffs[(size_t) s] * (1.0f + 0.05f * (float) f), 0.6f, drive, kRate);
                lefts[f] = left[f].data() + s * tvl::kRenderStep;
                rights[f] = right[f].data() + s * tvl::kRenderStep;
            }

            if (lanes)
                tvl::Filter::processBlocks (filterPointers.data(), lefts.data(), rights.data(), mixes.data(), numFilters, tvl::kRenderStep);
            else
                for (size_t f = 0; f < (size_t) numFilters; ++f)
                    filters[f].processBlock (lefts[f], rights[f], tvl::kRenderStep, 1.0f);
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    state.counters["cpu_per_audio_s"] = benchmark::Counter ((double) kSamples / (double) kRate,
                                                            benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
}

void prewarpTangent (benchmark::State& state)
{
    const bool fast = state.range (0) != 0;
    std::vector<float> arguments (4096);
    tvl::Rng rng (3);

    for (auto& x : arguments)
        x = std::numbers::pi_v<float> * 10.0f * std::pow (0.49f * kRate / 10.0f, rng.uniform()) / kRate;

    for (auto _ : state)
    {
        float sum = 0.0f;

        for (float x : arguments)
            sum += fast ? tvl::tanBelowHalfPi (x) : std::tan (x);

        benchmark::DoNotOptimize (sum);
    }

    state.counters["cpu_per_audio_s"] = benchmark::Counter ((double) arguments.size() * tvl::kRenderStep / (double) kRate,
                                                            benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
}
}

BENCHMARK (voiceFilter)
    ->ArgNames ({ "type", "perSample", "driven" })
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, 7, 1), { 0, 1 }, { 0, 1 } });

BENCHMARK (voiceFilterBank)
    ->ArgNames ({ "type", "lanes", "driven" })
    ->ArgsProduct ({ { 0, 4 }, { 0, 1 }, { 0, 1 } });

BENCHMARK (prewarpTangent)->ArgName ("fast")->Arg (0)->Arg (1);
