#include "engine/fx/Delay.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Silence.h"
#include "params/Divisions.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{
    struct EchoSettings
    {
        float target, glide, toneCoeff, bassCoeff, feedback, mix;
        bool pingPong;
    };

    /*  The same operations on each value as one sample at a time, in stages over a pass: the
        glide, eight samples' taps at once, the feedback filters, the saturation of eight
        samples at once, then the writes. Reading the taps before writing the pass is exact
        because every tap lies further back than the pass is long. fastTanh is within 3e-7
        relative (-130 dB) of tanh, far below hearing even over many repeats, and gives the same
        bits in every lane as its scalar call; the AVX2 clone leaves FMA out, so both clones
        agree. */
    TVL_LANE_CLONES void runEchoPass (std::array<DelayLine, 2>& lines, float& time, std::array<float, 2>& tone,
                                      std::array<float, 2>& bass, const EchoSettings& s,
                                      float* left, float* right, int n) noexcept
    {
        FxPassBuffer times;
        float t = time;

        for (int i = 0; i < n; ++i)
        {
            t += (s.target - t) * s.glide;
            times[(std::size_t) i] = t;
        }

        time = t;
        std::fill (times.begin() + n, times.end(), t);   // lanes past the pass: valid, thrown away

        std::array<FxPassBuffer, 2> taps, fed {};

        for (std::size_t c = 0; c < 2; ++c)
        {
            for (int i = 0; i < n; i += kLanes)
            {
                const Floats8 tap = lines[c].readRun (loadLanes (times.data() + i), i);
                storeLanes (taps[c].data() + i, tap);
            }

            float lowPass = tone[c], bassPass = bass[c];

            for (int i = 0; i < n; ++i)
            {
                lowPass += (taps[c][(std::size_t) i] - lowPass) * s.toneCoeff;
                bassPass += (lowPass - bassPass) * s.bassCoeff;
                fed[c][(std::size_t) i] = s.feedback * (lowPass - bassPass);
            }

            tone[c] = lowPass;
            bass[c] = bassPass;

            for (int i = 0; i < n; i += kLanes)
            {
                const Floats8 saturated = fastTanh (loadLanes (fed[c].data() + i));
                storeLanes (fed[c].data() + i, saturated);
            }
        }

        // Ping-pong feeds the mono input to the left line only and crosses the feedback, so
        // the echoes alternate left, right, left.
        for (int i = 0; i < n; ++i)
        {
            if (s.pingPong)
            {
                lines[0].push (0.5f * (left[i] + right[i]) + fed[1][(std::size_t) i]);
                lines[1].push (fed[0][(std::size_t) i]);
            }
            else
            {
                lines[0].push (left[i] + fed[0][(std::size_t) i]);
                lines[1].push (right[i] + fed[1][(std::size_t) i]);
            }
        }

        for (int i = 0; i < n; ++i)
        {
            left[i] = mixDryWet (left[i], taps[0][(std::size_t) i], s.mix);
            right[i] = mixDryWet (right[i], taps[1][(std::size_t) i], s.mix);
        }
    }
}

void Delay::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (delayLineLength (2.6f, sampleRate));
}

void Delay::reset() noexcept
{
    for (auto& line : lines)
        line.clear();

    delaySamples = 0.0f;
}

float Delay::targetDelaySamples (const FxContext& ctx) const noexcept
{
    const bool synced = ctx.value (FxField::dly_sync) > 0.5f;
    const float seconds = synced ? delayDivision ((int) ctx.value (FxField::dly_div)) * (60.0f / std::max (20.0f, ctx.bpm) * 4.0f)
                                 : ctx.value (FxField::dly_time) / 1000.0f;
    const float target = seconds * sampleRate;

    // The glide and the interpolated read stay clear of the write position at either end.
    if (target < 1.0f)
        return 1.0f;

    return std::min (target, (float) (lines[0].getSize() - 6));
}

void Delay::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float target = targetDelaySamples (ctx);

    if (delaySamples <= 0.0f)
        delaySamples = target;

    const EchoSettings settings { target,
                                  onePoleCoeffForSeconds (0.08f, sampleRate),
                                  onePoleCoeffForHz (ctx.value (FxField::dly_tone), sampleRate),
                                  onePoleCoeffForHz (90.0f, sampleRate),
                                  ctx.value (FxField::dly_feedback),
                                  ctx.value (FxField::dly_mix),
                                  ctx.value (FxField::dly_pingpong) > 0.5f };

    // The delay glides monotonically from where it stands to the target, never below the
    // nearer of the two.
    const int passLength = std::clamp ((int) std::min (delaySamples, target) - 1, 1, kFxBlock);

    for (int start = 0; start < n; start += passLength)
        runEchoPass (lines, delaySamples, toneLowPass, bassLowPass, settings, left + start, right + start,
                     std::min (passLength, n - start));
}

// The feedback is 0..0.95, so the loop writes tanh (+0) = +0.
bool Delay::passSilence (int n, const FxContext& ctx) noexcept
{
    if (! lines[0].isSilent() || ! lines[1].isSilent()
        || ! std::all_of (toneLowPass.begin(), toneLowPass.end(), isPositiveZero)
        || ! std::all_of (bassLowPass.begin(), bassLowPass.end(), isPositiveZero))
        return false;

    const float target = targetDelaySamples (ctx);

    if (delaySamples <= 0.0f)
        delaySamples = target;

    const float glide = onePoleCoeffForSeconds (0.08f, sampleRate);

    for (int i = 0; i < n; ++i)
        delaySamples += (target - delaySamples) * glide;

    for (auto& line : lines)
        line.pushSilence (n);

    return true;
}

} // namespace tvl
