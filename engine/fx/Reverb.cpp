#include "engine/fx/Reverb.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Silence.h"
#include "engine/dsp/SineApprox.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{
    static_assert (Reverb::numLines == kLanes, "one line per lane");

    // Unequal, non-harmonic lengths, so the echoes of the eight lines do not pile up together.
    constexpr std::array<float, Reverb::numLines> kBaseLengthsMs { 31.7f, 37.3f, 41.9f, 47.3f, 53.9f, 59.3f, 67.1f, 73.7f };
    constexpr std::array<float, 4> kDiffuserSeconds { 0.0047f, 0.0036f, 0.0127f, 0.0093f };
    constexpr float kDiffuserGain = 0.6f;
    constexpr float kModulationSamples = 6.0f;
    constexpr float kInvSqrt8 = 0.35355338f;   // makes the Hadamard matrix energy-preserving

    // Lines 0 and 4 are modulated; the input enters the even lines added and the odd ones
    // subtracted, which decorrelates the even (left) and odd (right) lines.
    constexpr Floats8 kModulated { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f };
    constexpr Floats8 kInputSigns { 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f };

    /*  One butterfly stage over pairs `span` lanes apart: (a, b) becomes (a + b, a - b). Each
        lane computes the very sum or difference the scalar transform does, so the bits agree. */
    template <int span>
    [[gnu::always_inline]] inline Floats8 butterflies (Floats8 s) noexcept
    {
        Floats8 partner;
        Ints8 isFirst;

        if constexpr (span == 1)
        {
            partner = __builtin_shufflevector (s, s, 1, 0, 3, 2, 5, 4, 7, 6);
            isFirst = Ints8 { -1, 0, -1, 0, -1, 0, -1, 0 };
        }
        else if constexpr (span == 2)
        {
            partner = __builtin_shufflevector (s, s, 2, 3, 0, 1, 6, 7, 4, 5);
            isFirst = Ints8 { -1, -1, 0, 0, -1, -1, 0, 0 };
        }
        else
        {
            partner = __builtin_shufflevector (s, s, 4, 5, 6, 7, 0, 1, 2, 3);
            isFirst = Ints8 { -1, -1, -1, -1, 0, 0, 0, 0 };
        }

        return isFirst != 0 ? s + partner : partner - s;
    }

    [[gnu::always_inline]] inline Floats8 hadamard (Floats8 s) noexcept
    {
        return butterflies<4> (butterflies<2> (butterflies<1> (s)));
    }

    [[gnu::always_inline]] inline Floats8 load (const std::array<float, Reverb::numLines>& x) noexcept
    {
        return loadLanes (x.data());
    }

    struct NetworkSettings
    {
        Floats8 lengths, gains;
        std::array<float, 4> diffuserDelays;
        float dampCoeff, preDelaySamples, lfoIncrement, width, mix;
    };

    struct NetworkState
    {
        DelayLine& preDelay;
        std::array<DelayLine, 4>& diffusers;
        DelayLineLanes& lines;
        std::array<float, Reverb::numLines>& damping;
        float& lfoPhase;
    };

    /*  The same operations on each value as one sample at a time, in stages over a pass: each
        stage depends on the one before only through its input, so running a stage over the
        whole pass lets the loads of one sample overlap the arithmetic of the last. The line
        taps come first for the whole pass, which is exact because every line is longer than the
        pass, so no tap reads a sample pushed in the same pass. The AVX2 clone leaves FMA out,
        so both clones give the same bits. */
    TVL_LANE_CLONES void runPass (NetworkState state, const NetworkSettings& c, float* left, float* right, int n) noexcept
    {
        std::array<float, kFxBlock> input, modulation;
        std::array<Floats8, kFxBlock> taps;

        // Read after the write, so a pre-delay of 1 returns this very sample.
        for (int i = 0; i < n; ++i)
        {
            state.preDelay.push (0.5f * (left[i] + right[i]));
            input[(std::size_t) i] = state.preDelay.read (c.preDelaySamples);
        }

        for (std::size_t k = 0; k < state.diffusers.size(); ++k)
        {
            auto& diffuser = state.diffusers[k];

            for (int i = 0; i < n; ++i)
            {
                float& v = input[(std::size_t) i];
                const float d = diffuser.read (c.diffuserDelays[k]);
                const float w = v - kDiffuserGain * d;
                diffuser.push (w);
                v = kDiffuserGain * w + d;
            }
        }

        // Within 2.2e-7 of the exact sine: the modulated lengths move by under 2e-6 samples.
        float phase = state.lfoPhase;

        for (int i = 0; i < n; ++i)
        {
            advanceLfoPhase (phase, c.lfoIncrement);
            modulation[(std::size_t) i] = kModulationSamples * sinOfTurns (phase);
        }

        state.lfoPhase = phase;

        for (int i = 0; i < n; ++i)
            taps[(std::size_t) i] = state.lines.readAhead (c.lengths + kModulated * modulation[(std::size_t) i], i);

        Floats8 damp = load (state.damping);

        for (int i = 0; i < n; ++i)
        {
            damp += (taps[(std::size_t) i] - damp) * c.dampCoeff;
            state.lines.push (hadamard (damp * c.gains) * kInvSqrt8 + kInputSigns * input[(std::size_t) i]);

            const float wetL = 0.3f * (damp[0] + damp[2] + damp[4] + damp[6]);
            const float wetR = 0.3f * (damp[1] + damp[3] + damp[5] + damp[7]);
            const float mid = 0.5f * (wetL + wetR);
            const float side = 0.5f * (wetL - wetR) * c.width;

            left[i] = mixDryWet (left[i], mid + side, c.mix);
            right[i] = mixDryWet (right[i], mid - side, c.mix);
        }

        storeLanes (state.damping.data(), damp);
    }
}

void Reverb::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    lines.setSize (delayLineLength (0.2f, sampleRate));
    preDelay.setSize (delayLineLength (0.21f, sampleRate));

    for (auto& diffuser : diffusers)
        diffuser.setSize (delayLineLength (0.02f, sampleRate));
}

void Reverb::reset() noexcept
{
    lines.clear();
    preDelay.clear();

    for (auto& diffuser : diffusers)
        diffuser.clear();
}

void Reverb::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float sr = sampleRate;
    const float scale = 0.4f + 1.6f * ctx.value (FxField::rev_size);
    const float decaySeconds = std::max (0.05f, ctx.value (FxField::rev_decay));

    NetworkSettings settings {};

    for (int j = 0; j < numLines; ++j)
    {
        const float length = std::min (kBaseLengthsMs[(std::size_t) j] * scale / 1000.0f * sr, (float) (lines.getSize() - 24));
        settings.lengths[j] = length;
        // 60 dB of loss per pass of decaySeconds: 10^(-3 length / (decay sr)).
        settings.gains[j] = std::pow (10.0f, -3.0f * length / (decaySeconds * sr));
    }

    for (std::size_t i = 0; i < settings.diffuserDelays.size(); ++i)
        settings.diffuserDelays[i] = sr * kDiffuserSeconds[i] * scale * 0.7f + 1.0f;

    settings.dampCoeff = onePoleCoeffForHz (ctx.value (FxField::rev_damp), sr);
    settings.preDelaySamples = std::max (ctx.value (FxField::rev_predelay) / 1000.0f * sr, 1.0f);
    settings.lfoIncrement = 0.7f / sr;
    settings.width = ctx.value (FxField::rev_width);
    settings.mix = ctx.value (FxField::rev_mix);

    // Modulation moves lines 0 and 4 by up to 6 samples either way; a sample of margin more
    // covers the rounding of the sum.
    float shortest = settings.lengths[0];

    for (int j = 1; j < numLines; ++j)
        shortest = std::min (shortest, settings.lengths[j]);

    const int passLength = std::clamp ((int) (shortest - kModulationSamples) - 1, 1, kFxBlock);

    for (int start = 0; start < n; start += passLength)
        runPass ({ preDelay, diffusers, lines, damping, lfoPhase }, settings, left + start, right + start,
                 std::min (passLength, n - start));
}

bool Reverb::passSilence (int n, const FxContext&) noexcept
{
    const auto silent = [] (const DelayLine& line) { return line.isSilent(); };

    if (! preDelay.isSilent() || ! lines.isSilent()
        || ! std::all_of (diffusers.begin(), diffusers.end(), silent)
        || ! std::all_of (damping.begin(), damping.end(), isPositiveZero))
        return false;

    preDelay.pushSilence (n);

    for (auto& diffuser : diffusers)
        diffuser.pushSilence (n);

    lines.pushSilence (n);

    const float lfoIncrement = 0.7f / sampleRate;

    for (int i = 0; i < n; ++i)
        advanceLfoPhase (lfoPhase, lfoIncrement);

    return true;
}

} // namespace tvl
