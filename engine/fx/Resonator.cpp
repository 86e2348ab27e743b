#include "engine/fx/Resonator.h"

#include "engine/dsp/DryWet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace tvl
{

void Resonator::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& channel : lines)
        for (auto& line : channel)
            line.setSize (delayLineLength (0.1f, sampleRate));
}

void Resonator::reset() noexcept
{
    for (auto& channel : lines)
        for (auto& line : channel)
            line.clear();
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
    const float longest = (float) (lines[0][0].getSize() - 6);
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

    float* const channels[2] = { left, right };
    auto lowpass = damp;

    for (int i = 0; i < n; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            const float x = channels[c][i];
            const float excitation = excitationGain * x;
            float sum = 0.0f;

            // Every tuned string rings on even when not heard, so a change of note count does
            // not restart it.
            for (int k = 0; k < numStrings; ++k)
            {
                const float period = periods[(std::size_t) c][(std::size_t) k];

                if (period <= 0.0f)
                    continue;

                auto& line = lines[(std::size_t) c][(std::size_t) k];
                float& memory = lowpass[(std::size_t) c][(std::size_t) k];

                const float tap = line.read (period);
                memory = memory + (tap - memory) * dampCoeff;
                line.push (std::tanh (excitation + loopGain * memory));

                if (k < heard)
                    sum += tap;
            }

            channels[c][i] = mixDryWet (x, sum / (float) heard, mix);
        }
    }

    damp = lowpass;
}

} // namespace tvl
