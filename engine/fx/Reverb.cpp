#include "engine/fx/Reverb.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Silence.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

namespace
{
    // Unequal, non-harmonic lengths, so the echoes of the eight lines do not pile up together.
    constexpr std::array<float, Reverb::numLines> kBaseLengthsMs { 31.7f, 37.3f, 41.9f, 47.3f, 53.9f, 59.3f, 67.1f, 73.7f };
    constexpr std::array<float, 4> kDiffuserSeconds { 0.0047f, 0.0036f, 0.0127f, 0.0093f };
    constexpr float kDiffuserGain = 0.6f;
    constexpr float kModulationSamples = 6.0f;
    constexpr float kInvSqrt8 = 0.35355338f;   // makes the Hadamard matrix energy-preserving

    void hadamard (std::array<float, Reverb::numLines>& s) noexcept
    {
        for (int span = 1; span < Reverb::numLines; span *= 2)
            for (int i = 0; i < Reverb::numLines; i += 2 * span)
                for (int j = i; j < i + span; ++j)
                {
                    const float a = s[(std::size_t) j], b = s[(std::size_t) (j + span)];
                    s[(std::size_t) j] = a + b;
                    s[(std::size_t) (j + span)] = a - b;
                }
    }
}

void Reverb::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (delayLineLength (0.2f, sampleRate));

    preDelay.setSize (delayLineLength (0.21f, sampleRate));

    for (auto& diffuser : diffusers)
        diffuser.setSize (delayLineLength (0.02f, sampleRate));
}

void Reverb::reset() noexcept
{
    for (auto& line : lines)
        line.clear();

    preDelay.clear();

    for (auto& diffuser : diffusers)
        diffuser.clear();
}

void Reverb::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float sr = sampleRate;
    const float scale = 0.4f + 1.6f * ctx.value (FxField::rev_size);
    const float decaySeconds = std::max (0.05f, ctx.value (FxField::rev_decay));
    const float width = ctx.value (FxField::rev_width);
    const float mix = ctx.value (FxField::rev_mix);

    std::array<float, numLines> lengths, gains;

    for (std::size_t j = 0; j < lengths.size(); ++j)
    {
        lengths[j] = std::min (kBaseLengthsMs[j] * scale / 1000.0f * sr, (float) (lines[j].getSize() - 24));
        // 60 dB of loss per pass of decaySeconds: 10^(-3 length / (decay sr)).
        gains[j] = std::pow (10.0f, -3.0f * lengths[j] / (decaySeconds * sr));
    }

    std::array<float, 4> diffuserDelays;

    for (std::size_t i = 0; i < diffuserDelays.size(); ++i)
        diffuserDelays[i] = sr * kDiffuserSeconds[i] * scale * 0.7f + 1.0f;

    const float dampCoeff = onePoleCoeffForHz (ctx.value (FxField::rev_damp), sr);
    const float preDelaySamples = std::max (ctx.value (FxField::rev_predelay) / 1000.0f * sr, 1.0f);
    const float lfoIncrement = 0.7f / sr;

    auto damp = damping;
    float phase = lfoPhase;

    for (int i = 0; i < n; ++i)
    {
        const float xL = left[i], xR = right[i];

        // Read after the write, so a pre-delay of 1 returns this very sample.
        preDelay.push (0.5f * (xL + xR));
        float v = preDelay.read (preDelaySamples);

        for (std::size_t k = 0; k < diffusers.size(); ++k)
        {
            const float d = diffusers[k].read (diffuserDelays[k]);
            const float w = v - kDiffuserGain * d;
            diffusers[k].push (w);
            v = kDiffuserGain * w + d;
        }

        advanceLfoPhase (phase, lfoIncrement);
        const float mod = kModulationSamples * std::sin (6.2831855f * phase);

        std::array<float, numLines> s;

        for (std::size_t j = 0; j < s.size(); ++j)
        {
            const float tap = lines[j].read (j == 0 || j == 4 ? lengths[j] + mod : lengths[j]);
            damp[j] += (tap - damp[j]) * dampCoeff;
            s[j] = damp[j] * gains[j];
        }

        hadamard (s);

        // Alternating signs of the input decorrelate the even (left) and odd (right) lines.
        for (std::size_t j = 0; j < s.size(); j += 2)
        {
            lines[j].push (s[j] * kInvSqrt8 + v);
            lines[j + 1].push (s[j + 1] * kInvSqrt8 - v);
        }

        const float wetL = 0.3f * (damp[0] + damp[2] + damp[4] + damp[6]);
        const float wetR = 0.3f * (damp[1] + damp[3] + damp[5] + damp[7]);
        const float mid = 0.5f * (wetL + wetR);
        const float side = 0.5f * (wetL - wetR) * width;

        left[i] = mixDryWet (xL, mid + side, mix);
        right[i] = mixDryWet (xR, mid - side, mix);
    }

    damping = damp;
    lfoPhase = phase;
}

bool Reverb::passSilence (int n, const FxContext&) noexcept
{
    const auto silent = [] (const DelayLine& line) { return line.isSilent(); };

    if (! preDelay.isSilent() || ! std::all_of (lines.begin(), lines.end(), silent)
        || ! std::all_of (diffusers.begin(), diffusers.end(), silent)
        || ! std::all_of (damping.begin(), damping.end(), isPositiveZero))
        return false;

    preDelay.pushSilence (n);

    for (auto& diffuser : diffusers)
        diffuser.pushSilence (n);

    for (auto& line : lines)
        line.pushSilence (n);

    const float lfoIncrement = 0.7f / sampleRate;

    for (int i = 0; i < n; ++i)
        advanceLfoPhase (lfoPhase, lfoIncrement);

    return true;
}

} // namespace tvl
