#include "engine/fx/Resonator.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/FastTanh.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{
    static_assert (2 * Resonator::numStrings == kLanes, "one string per lane");

    using StringValues = std::array<std::array<float, Resonator::numStrings>, 2>;

    [[gnu::always_inline]] inline Floats8 load (const StringValues& x) noexcept
    {
        Floats8 v;
        std::memcpy (&v, x.data(), sizeof (v));
        return v;
    }

    struct StringSettings
    {
        Floats8 periods;
        float loopGain, dampCoeff, excitationGain, mix;
        int heard;
        int passLength;   // samples whose string taps all come before their pushes
    };

    /*  Per lane the same operations as one string at a time. The taps come first for the
        whole pass, which is exact because every period is longer than the pass, so no tap
        reads a sample pushed in the same pass. fastTanh is within 3e-7 relative (-130 dB) of
        tanh, far below hearing even round the loop, and gives the same bits in every lane as
        its scalar call; the AVX2 clone leaves FMA out, so both clones agree. */
    TVL_LANE_CLONES void runPass (DelayLineLanes& lines, StringValues& damping, const StringSettings& c,
                                  float* left, float* right, int n) noexcept
    {
        std::array<Floats8, kFxBlock> taps;

        for (int i = 0; i < n; ++i)
            taps[(std::size_t) i] = lines.readAhead (c.periods, i);

        Floats8 memory = load (damping);

        for (int i = 0; i < n; ++i)
        {
            const Floats8 tap = taps[(std::size_t) i];
            const float excitationL = c.excitationGain * left[i], excitationR = c.excitationGain * right[i];
            const Floats8 excitation { excitationL, excitationL, excitationL, excitationL,
                                       excitationR, excitationR, excitationR, excitationR };

            memory = memory + (tap - memory) * c.dampCoeff;
            lines.push (fastTanh (excitation + c.loopGain * memory));

            float sumL = 0.0f, sumR = 0.0f;

            for (int k = 0; k < c.heard; ++k)
            {
                sumL += tap[k];
                sumR += tap[Resonator::numStrings + k];
            }

            left[i] = mixDryWet (left[i], sumL / (float) c.heard, c.mix);
            right[i] = mixDryWet (right[i], sumR / (float) c.heard, c.mix);
        }

        std::memcpy (damping.data(), &memory, sizeof (memory));
    }
}

void Resonator::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    lines.setSize (delayLineLength (0.1f, sampleRate));
}

void Resonator::reset() noexcept
{
    lines.clear();
}

float Resonator::getPeriod (int channel, int string) const noexcept
{
    assert (channel >= 0 && channel < 2 && string >= 0 && string < numStrings);
    return periods[(std::size_t) channel][(std::size_t) string];
}

void Resonator::retune (const FxContext& ctx) noexcept
{
    const float spreadRatio = std::exp2 (ctx.value (FxField::res_spread) * 15.0f / 1200.0f);
    const int octave = std::clamp ((int) ctx.value (FxField::res_octave), (int) ResOctave::down, (int) ResOctave::up);
    const float octaveRatio = octaves[(std::size_t) octave];

    // A few samples of headroom keep the longest period clear of the write position.
    const float longest = (float) (lines.getSize() - 6);
    const auto limit = [longest] (float target) { return target < 2.0f ? 2.0f : std::min (target, longest); };

    for (int k = 0; k < numStrings; ++k)
    {
        const int note = ctx.notes[k % ctx.noteCount];
        const float hz = 440.0f * std::exp2 ((float) (note - 69) / 12.0f) * octaveRatio;
        const float targets[2] = { limit (sampleRate / hz), limit (sampleRate / (hz * spreadRatio)) };

        for (int c = 0; c < 2; ++c)
        {
            float& period = periods[(std::size_t) c][(std::size_t) k];
            // A string never tuned jumps to its note; later changes glide over about four calls.
            const float base = period > 0.0f ? period : targets[c];
            period = base + (targets[c] - base) * 0.25f;
        }
    }
}

void Resonator::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const int noteCount = ctx.noteCount;
    const int heard = (noteCount >= 1 && noteCount <= 3) ? noteCount : numStrings;

    if (noteCount != 0)
        retune (ctx);

    const float loopGain = 0.85f + 0.149f * ctx.value (FxField::res_decay);
    const float dampCoeff = 0.15f + 0.84f * ctx.value (FxField::res_bright);
    const float mix = ctx.value (FxField::res_mix);
    // Long rings build up more, so they are excited less.
    const float excitationGain = (1.0f - loopGain) * 2.5f;

    // Retuning sets all eight periods at once, so either every string runs or none does.
    if (periods[0][0] <= 0.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            left[i] = mixDryWet (left[i], 0.0f, mix);
            right[i] = mixDryWet (right[i], 0.0f, mix);
        }

        return;
    }

    StringSettings settings { load (periods), loopGain, dampCoeff, excitationGain, mix, heard, 1 };

    // A period longer than the line (kept from a higher rate) wraps to a shorter delay, so then
    // the strings go one sample at a time.
    float shortest = periods[0][0], longest = periods[0][0];

    for (const auto& channel : periods)
        for (const float period : channel)
        {
            shortest = std::min (shortest, period);
            longest = std::max (longest, period);
        }

    if (longest < (float) lines.getSize())
        settings.passLength = std::clamp ((int) shortest - 1, 1, kFxBlock);

    for (int start = 0; start < n; start += settings.passLength)
        runPass (lines, damp, settings, left + start, right + start, std::min (settings.passLength, n - start));
}

} // namespace tvl
