// The whole engine at 48 kHz in 512-sample blocks, as the processor drives it.
//
// Method: one prepared engine per run with its notes held (velocity 0.8, fixed note sets); the
// first 0.5 s are rendered before timing so that every envelope sits in its sustain and every
// effect line is filled. Each iteration renders 0.1 s. The engine's own generator is seeded
// alike for every run, so the work is the same from run to run.
//
// Guards: the cpu_per_audio_s counter (CPU seconds per second of audio). "worst case" is the
// heaviest patch the parameters allow (16 voices, three oscillators at 16 unison copies with
// sync and fold warps, two drive ladders in parallel, all twelve effects) and must stay below 1
// on one core; "typical" is a common pad; "idle" shows what the engine costs with nothing held
// (the effects still run), which the voices' one-field activity test keeps to the rack alone.

#include "engine/Engine.h"
#include "params/FxRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocksPerIteration = 9;   // about 0.1 s

void set (tvl::Engine& engine, const char* id, float value) { engine.setParam (tvl::findParam (id), value); }

void allEffectsOn (tvl::Engine& engine)
{
    for (int m = 0; m < tvl::kNumFxModules; ++m)
        engine.setParam (tvl::kFxBase + tvl::fxModuleEnable ((tvl::FxModule) m), 1.0f);
}

void worstCase (tvl::Engine& engine)
{
    for (const char* osc : { "osc_a", "osc_b", "osc_c" })
    {
        const std::string prefix = osc;
        set (engine, (prefix + "_on").c_str(), 1.0f);
        set (engine, (prefix + "_unison").c_str(), 16.0f);
        set (engine, (prefix + "_detune").c_str(), 0.5f);
        set (engine, (prefix + "_warp1").c_str(), 1.0f);   // sync
        set (engine, (prefix + "_warp1_amt").c_str(), 0.5f);
        set (engine, (prefix + "_warp2").c_str(), 7.0f);   // fold
        set (engine, (prefix + "_warp2_amt").c_str(), 0.5f);
        set (engine, (prefix + "_route").c_str(), 2.0f);   // both
    }

    for (const char* flt : { "flt", "flt2" })
    {
        const std::string prefix = flt;
        set (engine, (prefix + "_on").c_str(), 1.0f);
        set (engine, (prefix + "_type").c_str(), (float) tvl::FilterType::ladder_lp24);
        set (engine, (prefix + "_cutoff").c_str(), 2000.0f);
        set (engine, (prefix + "_drive").c_str(), 0.5f);
    }

    set (engine, "flt_routing", 1.0f);
    allEffectsOn (engine);

    for (int i = 0; i < tvl::kNumVoices; ++i)
        engine.noteOn (40 + 2 * i, 0.8f);
}

void typical (tvl::Engine& engine)
{
    set (engine, "osc_a_unison", 7.0f);
    set (engine, "flt_cutoff", 3000.0f);
    set (engine, "rev_on", 1.0f);
    set (engine, "dly_on", 1.0f);
    set (engine, "cho_on", 1.0f);

    for (int i = 0; i < 8; ++i)
        engine.noteOn (48 + 3 * i, 0.8f);
}

void renderEngine (benchmark::State& state, void (*patch) (tvl::Engine&))
{
    auto engine = std::make_unique<tvl::Engine>();
    engine->prepare (kRate);
    patch (*engine);

    std::vector<float> left (kBlock), right (kBlock);

    for (int i = 0; i < 47; ++i)
        engine->render (left.data(), right.data(), kBlock);

    for (auto _ : state)
    {
        for (int b = 0; b < kBlocksPerIteration; ++b)
            engine->render (left.data(), right.data(), kBlock);

        benchmark::DoNotOptimize (left.data());
    }

    state.counters["cpu_per_audio_s"] = benchmark::Counter ((double) (kBlock * kBlocksPerIteration) / kRate,
                                                            benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
}

void idle (tvl::Engine& engine) { allEffectsOn (engine); }

} // namespace

BENCHMARK_CAPTURE (renderEngine, worst case, worstCase)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderEngine, typical, typical)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderEngine, idle, idle)->Unit (benchmark::kMillisecond);
