#include "engine/fx/Hyper.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/LfoPhase.h"

#include <cmath>
#include <cstddef>

namespace tvl
{

namespace
{
    constexpr float kTwoPi = 6.2831855f;
}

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
    const float mix = ctx.value (FxField::hyp_mix);
    const float swing = (0.0005f + 0.004f * ctx.value (FxField::hyp_detune)) * sampleRate;
    const float unit = 0.008f * sampleRate;

    std::array<float, numVoices> increments, baseDelays;

    for (int v = 0; v < numVoices; ++v)
    {
        increments[(std::size_t) v] = (0.7f + 0.13f * (float) v) * rate / sampleRate;
        baseDelays[(std::size_t) v] = (1.0f + 0.35f * (float) v) * unit;
    }

    const float crossDelayIntoLeft = 0.02f * size * sampleRate + 1.0f;
    const float crossDelayIntoRight = 0.017f * size * sampleRate + 1.0f;
    const float crossLevel = 0.6f * size;

    auto ph = phases;

    for (int i = 0; i < n; ++i)
    {
        const float xL = left[i], xR = right[i];
        lines[0].push (xL);
        lines[1].push (xR);

        float sums[2] = { 0.0f, 0.0f };

        for (int v = 0; v < numVoices; ++v)
        {
            auto& p = ph[(std::size_t) v];
            advanceLfoPhase (p, increments[(std::size_t) v]);

            const float delay = (0.5f * std::sin (kTwoPi * p) + 0.5f) * swing + baseDelays[(std::size_t) v];
            sums[v % 2] += lines[(std::size_t) (v % 2)].read (delay) * (1.0f / 6.0f) * 2.0f;
        }

        crossLines[0].push (sums[0]);
        crossLines[1].push (sums[1]);
        const float crossL = crossLines[1].read (crossDelayIntoLeft);
        const float crossR = crossLines[0].read (crossDelayIntoRight);

        left[i] = mixDryWet (xL, sums[0] + crossLevel * crossL, mix);
        right[i] = mixDryWet (xR, sums[1] + crossLevel * crossR, mix);
    }

    phases = ph;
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
