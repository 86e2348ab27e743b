// The effects rack at 48 kHz with every module switched on (a module not built yet passes the
// signal through), the other settings at their defaults, fed fixed-seed noise in 512-sample calls
// that are cut into 64-sample effect blocks as the engine cuts them. The argument picks the
// compressor mode (0 clean, 1 ott, the costlier). Reports CPU seconds per second of audio
// ("cpu_per_audio_s"); it guards the budget of a few percent of one core for the full rack.
//
// effectsModule runs the same rack and input with one module switched on (the argument is its
// module number), so each module's own cost can be compared before and after a change to it.

#include "engine/fx/Effects.h"

#include "params/ParamSpec.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

namespace
{
constexpr float kSampleRate = 48000.0f;
constexpr int kCallSamples = 512;

using FxValueArray = std::array<float, tvl::kNumFxFields>;

FxValueArray defaultValues()
{
    FxValueArray values {};

    for (int i = 0; i < tvl::kNumFxFields; ++i)
        values[(size_t) i] = tvl::paramSpecs()[(size_t) (tvl::kFxBase + i)].defaultValue;

    return values;
}

void runRack (benchmark::State& state, const FxValueArray& values)
{
    tvl::Effects rack;
    rack.prepare (kSampleRate);

    const int notes[] = { 60, 64, 67 };
    tvl::FxContext ctx;
    ctx.fxValues = values.data();
    ctx.sampleRate = kSampleRate;
    ctx.notes = notes;
    ctx.noteCount = 3;

    std::mt19937 rng (1);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    std::vector<float> source (kCallSamples * 16);
    for (auto& x : source)
        x = dist (rng);

    std::vector<float> left (kCallSamples), right (kCallSamples);
    size_t offset = 0;

    for (auto _ : state)
    {
        // Fresh input every call, so a settled state cannot flatter the figure.
        std::copy_n (source.begin() + (long) offset, kCallSamples, left.begin());
        std::copy_n (source.begin() + (long) ((offset + kCallSamples) % source.size()), kCallSamples, right.begin());
        offset = (offset + kCallSamples) % source.size();

        for (int b = 0; b < kCallSamples; b += tvl::kFxBlock)
        {
            rack.process (left.data() + b, right.data() + b, tvl::kFxBlock, ctx);
            ctx.beat += (double) ctx.bpm * tvl::kFxBlock / 60.0 / kSampleRate;
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    const double audioSeconds = (double) state.iterations() * kCallSamples / kSampleRate;
    state.counters["cpu_per_audio_s"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void effectsRack (benchmark::State& state)
{
    auto values = defaultValues();

    for (int m = 0; m < tvl::kNumFxModules; ++m)
        values[(size_t) tvl::fxModuleEnable ((tvl::FxModule) m)] = 1.0f;

    values[(size_t) tvl::FxField::cmp_mode] = (float) state.range (0);
    runRack (state, values);
}

void effectsModule (benchmark::State& state)
{
    auto values = defaultValues();

    for (int m = 0; m < tvl::kNumFxModules; ++m)
        values[(size_t) tvl::fxModuleEnable ((tvl::FxModule) m)] = m == state.range (0) ? 1.0f : 0.0f;

    state.SetLabel (tvl::fxModuleId ((tvl::FxModule) state.range (0)));
    runRack (state, values);
}
} // namespace

BENCHMARK (effectsRack)->ArgName ("ott")->Arg (0)->Arg (1);
BENCHMARK (effectsModule)->ArgName ("module")->DenseRange (0, tvl::kNumFxModules - 1);
