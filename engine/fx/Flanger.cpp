#include "engine/fx/Flanger.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/SineApprox.h"

#include <algorithm>
#include <cstddef>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{
    // The sweep's cosine is the sine a quarter turn on.
    constexpr float kChannelCosineTurns[2] = { 0.25f, 0.5f };

    struct Sweep
    {
        float feedback, mix, swing, minDelay;
    };

    /*  The same operations on each value as one sample at a time, in stages over a pass: the tap
        delays, eight samples' taps at once, the saturated writes of eight samples at once.
        Reading the taps before writing the pass is exact because every tap lies further back
        than the pass is long. fastTanh is within 3e-7 relative (-130 dB) of tanh, far below
        anything the loop could make audible, and gives the same bits in every lane as its
        scalar call; the AVX2 clone leaves FMA out, so both clones agree. */
    TVL_LANE_CLONES void runChannel (DelayLine& line, float* x, const FxPassBuffer& phases, int c, int n,
                                     const Sweep& s) noexcept
    {
        FxPassBuffer delays, taps, writes {};
        delays.fill (s.minDelay + 1.0f);   // lanes past the pass: valid, thrown away

        for (int i = 0; i < n; ++i)
        {
            // Within 6e-7 of the exact cosine (the quarter-turn sum rounds too): the delay
            // moves by under 1e-4 samples.
            const float cosine = sinOfTurns (phases[(std::size_t) i] + kChannelCosineTurns[c]);
            delays[(std::size_t) i] = (0.5f - 0.5f * cosine) * s.swing + s.minDelay + 1.0f;
        }

        // Sample i reads before its own write: i writes ahead of the line as it stands.
        for (int i = 0; i < n; i += kLanes)
        {
            const Floats8 tap = line.readRun (loadLanes (delays.data() + i), i);
            storeLanes (taps.data() + i, tap);
        }

        std::copy_n (x, n, writes.begin());

        // Silence writes tanh (feedback * 0 + 0), which is +0 for either sign of the feedback,
        // so the shared silence pass holds here.
        for (int i = 0; i < n; i += kLanes)
        {
            const Floats8 saturated = fastTanh (s.feedback * loadLanes (taps.data() + i) + loadLanes (writes.data() + i));
            storeLanes (writes.data() + i, saturated);
        }

        for (int i = 0; i < n; ++i)
            line.push (writes[(std::size_t) i]);

        for (int i = 0; i < n; ++i)
            x[i] = mixDryWet (x[i], 0.5f * (taps[(std::size_t) i] + x[i]), s.mix);
    }
}

Flanger::Flanger() noexcept : SweptLinePair (0.02f, FxField::fla_rate)
{
}

void Flanger::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float sampleRate = getSampleRate();
    const Sweep sweep { ctx.value (FxField::fla_feedback),
                        ctx.value (FxField::fla_mix),
                        ctx.value (FxField::fla_depth) * 0.006f * sampleRate,
                        0.0005f * sampleRate };

    // Every tap lies at least minDelay + 1 back.
    const int passLength = std::clamp ((int) sweep.minDelay, 1, kFxBlock);

    runPasses (left, right, n, lfoIncrement (ctx), passLength, runChannel, sweep);
}

} // namespace tvl
