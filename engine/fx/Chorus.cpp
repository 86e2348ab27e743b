#include "engine/fx/Chorus.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/SineApprox.h"

#include <algorithm>
#include <cstddef>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{
    constexpr float kChannelPhaseOffset[2] = { 0.0f, 0.25f };

    struct Sweep
    {
        float base, secondBase, swing, mix;
    };

    /*  The same operations on each value as one sample at a time, in stages over a pass: the
        tap delays, then eight samples' taps at once, then the writes. Reading the taps before
        writing the pass is exact because every tap lies further back than the pass is long. The
        AVX2 clone leaves FMA out, so both clones give the same bits. */
    TVL_LANE_CLONES void runChannel (DelayLine& line, float* x, const FxPassBuffer& phases, int c, int n,
                                     const Sweep& s) noexcept
    {
        // Lanes past the pass read at the base delay: valid, and thrown away.
        FxPassBuffer first, second, wet;
        first.fill (s.base);
        second.fill (s.base);

        for (int i = 0; i < n; ++i)
        {
            // Within 2.2e-7 of the exact sine, so a tap moves by under 1e-4 samples (at most
            // 288 samples of swing); the second tap's opposite phase is the sine negated.
            const float sine = sinOfTurns (phases[(std::size_t) i] + kChannelPhaseOffset[c]);
            first[(std::size_t) i] = (0.5f * sine + 0.5f) * s.swing + s.base;
            second[(std::size_t) i] = (0.5f * -sine + 0.5f) * s.swing + s.secondBase;
        }

        // Sample i reads after its own write: i + 1 writes ahead of the line as it stands.
        for (int i = 0; i < n; i += kLanes)
        {
            const Floats8 taps = line.readRun (loadLanes (first.data() + i), i + 1) + line.readRun (loadLanes (second.data() + i), i + 1);
            const Floats8 average = 0.5f * taps;
            storeLanes (wet.data() + i, average);
        }

        for (int i = 0; i < n; ++i)
            line.push (x[i]);

        for (int i = 0; i < n; ++i)
            x[i] = mixDryWet (x[i], wet[(std::size_t) i], s.mix);
    }
}

Chorus::Chorus() noexcept : SweptLinePair (0.05f, FxField::cho_rate)
{
}

void Chorus::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float sampleRate = getSampleRate();
    const float base = 0.011f * sampleRate;
    const Sweep sweep { base,
                        1.37f * base,
                        ctx.value (FxField::cho_depth) * 0.006f * sampleRate,
                        ctx.value (FxField::cho_mix) };

    // Every tap lies at least `base` back, beyond the pass and the lanes read past its end.
    const int passLength = std::clamp ((int) base - 2, 1, kFxBlock);

    runPasses (left, right, n, lfoIncrement (ctx), passLength, runChannel, sweep);
}

} // namespace tvl
