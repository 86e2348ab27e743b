// The envelopes of 16 voices at 48 kHz, as the voices run them in their control steps.
//
// Method: each voice has the amplitude envelope, whose level the mix needs per sample, and three
// modulation envelopes, whose level only the next step's matrix reads. Pluck-like settings
// (attack 5 ms, decay 0.4 s, sustain 0.3, release 0.3 s, curve 0.6) with each voice released
// 0.25 s and retriggered 0.5 s after its start, the voices staggered, so that the stages keep
// moving: the curve's exponential works only while a stage moves. Steps of 16 samples; each
// iteration runs 0.1 s.
//
// "per-sample exp" is the former kernel, kept here for comparison: std::exp for every sample of
// every envelope, all four writing their levels. "curve vectorised" is the engine's,
// Envelope::processVoice: the four progress sums side by side, the amplitude's exponentials
// vectorised, and the others' curve evaluated once per step.
//
// Guards: the cpu_per_audio_s counter (CPU seconds per second of audio) of the engine's kernel.

#include "engine/EngineConstants.h"
#include "engine/voice/Envelope.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace
{
constexpr float kRate = 48000.0f;
constexpr int kVoices = 16;
constexpr int kStepsPerIteration = 300;   // 0.1 s
constexpr int kReleaseStep = 750;         // 0.25 s
constexpr int kCycleSteps = 1500;         // 0.5 s

/** The former envelope: the same stages, with std::exp per sample (and once per block for the
    curve's denominator). */
struct PerSampleExpEnvelope
{
    tvl::Envelope state;

    void process (float* levels, int n) noexcept
    {
        const float c = 6.0f * state.curve;
        const float denominator = c < 0.001f ? 1.0f : 1.0f - std::exp (-c);

        for (int i = 0; i < n; ++i)
            levels[i] = tick (c, denominator);
    }

    float tick (float c, float denominator) noexcept
    {
        auto& s = state;
        const auto bend = [c, denominator] (float x) { return c < 0.001f ? x : (1.0f - std::exp (-c * x)) / denominator; };
        const auto inc = [&s] (float seconds) { return seconds <= 0.0f ? 1.0f : 1.0f / (seconds * s.sampleRate); };

        switch (s.stage)
        {
            case tvl::EnvStage::attack:
                s.progress += inc (s.attack);
                if (s.progress >= 1.0f)
                {
                    s.stage = tvl::EnvStage::decay;
                    s.progress = 0.0f;
                    return s.level = s.startLevel = 1.0f;
                }
                return s.level = s.startLevel + (1.0f - s.startLevel) * bend (s.progress);
            case tvl::EnvStage::decay:
                s.progress += inc (s.decay);
                if (s.progress >= 1.0f)
                {
                    s.stage = tvl::EnvStage::sustain;
                    return s.level = s.sustain;
                }
                return s.level = 1.0f + (s.sustain - 1.0f) * bend (s.progress);
            case tvl::EnvStage::release:
                s.progress += inc (s.release);
                if (s.progress >= 1.0f)
                {
                    s.stage = tvl::EnvStage::idle;
                    return s.level = 0.0f;
                }
                return s.level = s.startLevel * (1.0f - bend (s.progress));
            case tvl::EnvStage::sustain:
                return s.level = s.sustain;
            case tvl::EnvStage::idle:
            default:
                return s.level = 0.0f;
        }
    }
};

tvl::Envelope& stateOf (tvl::Envelope& env) { return env; }
tvl::Envelope& stateOf (PerSampleExpEnvelope& env) { return env.state; }

void runStep (std::array<tvl::Envelope, 4>& envs, float* amp)
{
    tvl::Envelope::processVoice (envs.data(), amp, tvl::kRenderStep);
}

void runStep (std::array<PerSampleExpEnvelope, 4>& envs, float* amp)
{
    std::array<float, tvl::kRenderStep> unused;
    envs[0].process (amp, tvl::kRenderStep);

    for (size_t e = 1; e < envs.size(); ++e)
        envs[e].process (unused.data(), tvl::kRenderStep);
}

template <typename Env>
void renderEnvelopes (benchmark::State& state)
{
    std::array<std::array<Env, 4>, kVoices> voices {};

    for (auto& voice : voices)
        for (auto& env : voice)
        {
            auto& s = stateOf (env);
            s.attack = 0.005f;
            s.decay = 0.4f;
            s.sustain = 0.3f;
            s.release = 0.3f;
            s.curve = 0.6f;
            s.sampleRate = kRate;
        }

    std::array<float, tvl::kRenderStep> amp {};
    float sum = 0.0f;
    int step = 0;

    for (auto _ : state)
    {
        for (int i = 0; i < kStepsPerIteration; ++i, ++step)
        {
            for (int v = 0; v < kVoices; ++v)
            {
                const int age = (step + v * kCycleSteps / kVoices) % kCycleSteps;

                for (auto& env : voices[(size_t) v])
                {
                    if (age == 0)
                        stateOf (env).retrigger();
                    else if (age == kReleaseStep)
                        stateOf (env).startRelease();
                }

                runStep (voices[(size_t) v], amp.data());
                sum += amp[tvl::kRenderStep - 1];
            }
        }

        benchmark::DoNotOptimize (sum);
    }

    state.counters["cpu_per_audio_s"] = benchmark::Counter ((double) (kStepsPerIteration * tvl::kRenderStep) / kRate,
                                                            benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK_TEMPLATE (renderEnvelopes, PerSampleExpEnvelope)->Name ("envelopes/per-sample exp")->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (renderEnvelopes, tvl::Envelope)->Name ("envelopes/curve vectorised")->Unit (benchmark::kMicrosecond);
