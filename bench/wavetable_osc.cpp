// One wavetable oscillator at 48 kHz, as a voice drives it.
//
// Method: "Basic Shapes" from the built-in bank (built once, outside the timing), position 0.4 so
// every copy morphs between two frames, middle C, detune 0.25, width 1, random start phases from
// a fixed seed. Each iteration renders 0.1 s in 16-sample control steps, one render call per
// step as the voice makes it, adding into a stereo pair. Unison 1, 8 and 16, each with no warp
// and with two warps at amount 0.5: warps:1 is bend+ then mirror (a division per sample and four
// table reads per copy instead of two), warps:2 is FM from a sine then fold (a per-sample source
// and a sine per copy). modulated:1 changes pitch, pan, detune and position at every step, so
// the per-copy set-up that unchanged settings reuse (detune ratios, pan gains) is paid each step.
//
// Guards: the oscillator's sample loop is the hottest code of the synthesizer. The worst case the
// design allows, 16 voices x 3 oscillators at unison 16 with two warps, costs 48 times the
// cpu_per_audio_s counter (CPU seconds per second of audio), and the whole engine in that case
// must stay within 0.10 on one core.

#include "engine/voice/WavetableOsc.h"
#include "engine/wavetable/WavetableBank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace
{
constexpr float kRate = 48000.0f;
constexpr int kSamples = 4800;
constexpr int kSteps = kSamples / tvl::kRenderStep;
constexpr float kMiddleCHz = 261.62558f;

const tvl::Wavetable& basicShapes()
{
    static const tvl::WavetableBank bank;
    return *bank.tables[0];
}

using tvl::WarpMode;

constexpr std::pair<WarpMode, WarpMode> kWarpPairs[] = {
    { WarpMode::none, WarpMode::none },
    { WarpMode::bend_plus, WarpMode::mirror },
    { WarpMode::fm_b, WarpMode::fold },
};

void wavetableOsc (benchmark::State& state)
{
    const int unison = (int) state.range (0);
    const auto [warp1, warp2] = kWarpPairs[state.range (1)];
    const bool modulated = state.range (2) != 0;

    std::vector<float> source (kSamples);
    for (int i = 0; i < kSamples; ++i)
        source[(size_t) i] = std::sin (2.0f * std::numbers::pi_v<float> * 220.0f * (float) i / kRate);

    tvl::Rng rng;
    tvl::WavetableOsc osc;
    osc.start (1.0f, rng);

    std::vector<float> left (kSamples), right (kSamples), mono (kSamples);
    tvl::WavetableOsc::Settings settings;
    settings.table = &basicShapes();
    settings.position = 0.4f;
    settings.unison = unison;
    settings.warp1 = warp1;
    settings.warp2 = warp2;
    settings.warp1Amount = warp1 == WarpMode::none ? 0.0f : 0.5f;
    settings.warp2Amount = warp2 == WarpMode::none ? 0.0f : 0.5f;

    for (auto _ : state)
    {
        for (int s = 0; s < kSteps; ++s)
        {
            const int offset = s * tvl::kRenderStep;

            if (modulated)
            {
                const float lfo = std::sin (2.0f * std::numbers::pi_v<float> * (float) s / (float) kSteps);
                settings.pitch = 0.5f * lfo;
                settings.pan = 0.3f * lfo;
                settings.detune = 0.25f + 0.1f * lfo;
                settings.position = 0.4f + 0.2f * lfo;
            }

            settings.warp1Source = source.data() + offset;
            settings.warp2Source = source.data() + offset;
            osc.render (settings, kMiddleCHz, kRate, left.data() + offset, right.data() + offset,
                        mono.data() + offset, tvl::kRenderStep);
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    state.counters["cpu_per_audio_s"] = benchmark::Counter ((double) kSamples / (double) kRate,
                                                            benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
}
}

BENCHMARK (wavetableOsc)
    ->ArgNames ({ "unison", "warps", "modulated" })
    ->ArgsProduct ({ { 1, 8, 16 }, { 0, 1, 2 }, { 0, 1 } });
