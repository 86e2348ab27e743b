#include "engine/fx/Chorus.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/fx/SweptLineSilence.h"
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
        float increment, base, secondBase, swing, mix;
    };

    /*  The same operations on each value as one sample at a time, in stages over a pass: the
        LFO, then the tap delays, then eight samples' taps at once, then the writes. Reading the
        taps before writing the pass is exact because every tap lies further back than the pass
        is long. The AVX2 clone leaves FMA out, so both clones give the same bits. */
    TVL_LANE_CLONES void runPass (std::array<DelayLine, 2>& lines, float& phase, const Sweep& s,
                                  float* left, float* right, int n) noexcept
    {
        FxPassBuffer phases;
        fillLfoPhases (phases.data(), phase, s.increment, n);
        float* const channels[2] = { left, right };

        for (int c = 0; c < 2; ++c)
        {
            auto& line = lines[(std::size_t) c];
            float* const x = channels[c];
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
}

void Chorus::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (delayLineLength (0.05f, sampleRate));
}

void Chorus::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
}

void Chorus::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float base = 0.011f * sampleRate;
    const Sweep sweep { ctx.value (FxField::cho_rate) / sampleRate,
                        base,
                        1.37f * base,
                        ctx.value (FxField::cho_depth) * 0.006f * sampleRate,
                        ctx.value (FxField::cho_mix) };

    // Every tap lies at least `base` back, beyond the pass and the lanes read past its end.
    const int passLength = std::clamp ((int) base - 2, 1, kFxBlock);

    for (int start = 0; start < n; start += passLength)
        runPass (lines, phase, sweep, left + start, right + start, std::min (passLength, n - start));
}

bool Chorus::passSilence (int n, const FxContext& ctx) noexcept
{
    return passSilentSweep (lines, phase, ctx.value (FxField::cho_rate) / sampleRate, n);
}

} // namespace tvl
