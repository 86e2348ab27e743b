#include "engine/fx/Hyper.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/dsp/SineApprox.h"

#include <algorithm>
#include <cstddef>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

void Hyper::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (delayLineLength (0.06f, sampleRate));

    for (auto& line : crossLines)
        line.setSize (delayLineLength (0.03f, sampleRate));
}

void Hyper::reset() noexcept
{
    for (auto& line : lines)
        line.clear();

    for (auto& line : crossLines)
        line.clear();

    phases = { 0.0f, 1.0f / 6.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f };
}

void Hyper::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float rate = ctx.value (FxField::hyp_rate);
    const float size = ctx.value (FxField::hyp_size);
    const float unit = 0.008f * sampleRate;

    Voices voices { {}, {}, (0.0005f + 0.004f * ctx.value (FxField::hyp_detune)) * sampleRate,
                    0.02f * size * sampleRate + 1.0f, 0.017f * size * sampleRate + 1.0f, 0.6f * size,
                    ctx.value (FxField::hyp_mix) };

    for (int v = 0; v < numVoices; ++v)
    {
        voices.increments[(std::size_t) v] = (0.7f + 0.13f * (float) v) * rate / sampleRate;
        voices.baseDelays[(std::size_t) v] = (1.0f + 0.35f * (float) v) * unit;
    }

    // Every voice lies at least one unit back, beyond the pass and the lanes read past its end.
    const int passLength = std::clamp ((int) unit - 2, 1, kFxBlock);

    for (int start = 0; start < n; start += passLength)
        runPass (voices, left + start, right + start, std::min (passLength, n - start));
}

/*  The same operations on each value as one sample at a time, in stages over a pass: the
    voices' delays, eight samples' taps of a voice at once and their sums, the writes of the
    input, then the cross-feed sample by sample (its delay may be a single sample). Reading the
    voices before writing the pass is exact because every voice lies further back than the
    pass is long. The AVX2 clone leaves FMA out, so both clones give the same bits. */
TVL_LANE_CLONES void Hyper::runPass (const Voices& s, float* left, float* right, int n) noexcept
{
    FxPassBuffer sums[2] {};

    for (int v = 0; v < numVoices; ++v)
    {
        FxPassBuffer delays;
        delays.fill (s.baseDelays[(std::size_t) v]);   // lanes past the pass: valid, thrown away
        float p = phases[(std::size_t) v];

        // The phases first: the wrap is a branch, which would keep the sines from vectorising.
        for (int i = 0; i < n; ++i)
        {
            advanceLfoPhase (p, s.increments[(std::size_t) v]);
            delays[(std::size_t) i] = p;
        }

        phases[(std::size_t) v] = p;

        // Within 2.2e-7 of the exact sine: the delay moves by under 1e-4 samples.
        for (int i = 0; i < n; ++i)
            delays[(std::size_t) i] = (0.5f * sinOfTurns (delays[(std::size_t) i]) + 0.5f) * s.swing + s.baseDelays[(std::size_t) v];

        // Even voices read the left line and odd ones the right, each sum in voice order. Sample
        // i reads after its own write: i + 1 writes ahead of the line as it stands.
        auto& sum = sums[v % 2];

        for (int i = 0; i < n; i += kLanes)
        {
            const Floats8 tap = lines[(std::size_t) (v % 2)].readRun (loadLanes (delays.data() + i), i + 1);
            const Floats8 total = loadLanes (sum.data() + i) + tap * (1.0f / 6.0f) * 2.0f;
            storeLanes (sum.data() + i, total);
        }
    }

    for (int i = 0; i < n; ++i)
    {
        lines[0].push (left[i]);
        lines[1].push (right[i]);
    }

    for (int i = 0; i < n; ++i)
    {
        const float sumL = sums[0][(std::size_t) i], sumR = sums[1][(std::size_t) i];
        crossLines[0].push (sumL);
        crossLines[1].push (sumR);
        const float crossL = crossLines[1].read (s.crossDelayIntoLeft);
        const float crossR = crossLines[0].read (s.crossDelayIntoRight);

        left[i] = mixDryWet (left[i], sumL + s.crossLevel * crossL, s.mix);
        right[i] = mixDryWet (right[i], sumR + s.crossLevel * crossR, s.mix);
    }
}

bool Hyper::passSilence (int n, const FxContext& ctx) noexcept
{
    for (const auto* line : { &lines[0], &lines[1], &crossLines[0], &crossLines[1] })
        if (! line->isSilent())
            return false;

    for (auto& line : lines)
        line.pushSilence (n);

    for (auto& line : crossLines)
        line.pushSilence (n);

    const float rate = ctx.value (FxField::hyp_rate);

    for (int v = 0; v < numVoices; ++v)
    {
        const float increment = (0.7f + 0.13f * (float) v) * rate / sampleRate;
        auto& p = phases[(std::size_t) v];

        for (int i = 0; i < n; ++i)
            advanceLfoPhase (p, increment);
    }

    return true;
}

} // namespace tvl
