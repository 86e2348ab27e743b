#include "engine/fx/FreqShifter.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/Silence.h"
#include "engine/dsp/SineApprox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tvl
{

namespace
{
    // The two halves of a 90-degree phase-difference network; chain A is used one sample late.
    constexpr std::array<float, FreqShifter::numSections> kChainA { 0.6923878f, 0.9360654f, 0.9882295f, 0.9987488f };
    constexpr std::array<float, FreqShifter::numSections> kChainB { 0.4021921f, 0.8561711f, 0.9722909f, 0.9952885f };

    struct Quadrature
    {
        float sine, cosine;
    };

    // Within 6e-7 of the exact sine and cosine (the cosine's quarter-turn sum rounds too), so
    // the mirror image that the error leaks stays near -120 dB, far under the network's own
    // -30 dB residue.
    Quadrature quadrature (float phase) noexcept
    {
        return { sinOfTurns (phase), sinOfTurns (phase + 0.25f) };
    }
}

void FreqShifter::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
}

float FreqShifter::runChain (Chain& chain, const std::array<float, numSections>& coeffs, float x) noexcept
{
    for (int k = 0; k < numSections; ++k)
    {
        auto& s = chain[(std::size_t) k];
        const float y = coeffs[(std::size_t) k] * (x + s.y2) - s.x2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        x = y;
    }

    return x;
}

void FreqShifter::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float increment = ctx.value (FxField::fsh_shift) / sampleRate;
    const float feedbackAmount = ctx.value (FxField::fsh_feedback);
    const float mix = ctx.value (FxField::fsh_mix);

    float* const channels[2] = { left, right };
    auto sectionsA = chainA;
    auto sectionsB = chainB;
    auto late = delayed;
    auto fed = feedback;
    float ph = phase;

    for (int i = 0; i < n; ++i)
    {
        // floor rather than a single wrap, so negative shifts stay in 0..1 too.
        ph = ph + increment;
        ph = ph - std::floor (ph);
        const auto [si, co] = quadrature (ph);

        for (int c = 0; c < 2; ++c)
        {
            const float x = channels[c][i];
            const float v = x + fed[(std::size_t) c] * feedbackAmount;
            const float a = runChain (sectionsA[(std::size_t) c], kChainA, v);
            const float b = runChain (sectionsB[(std::size_t) c], kChainB, v);

            const float o = b * si + late[(std::size_t) c] * co;
            late[(std::size_t) c] = a;
            // Within 3e-7 relative (-130 dB) of tanh: far below hearing, even round the loop.
            fed[(std::size_t) c] = fastTanh (o);

            channels[c][i] = mixDryWet (x, o, mix);
        }
    }

    chainA = sectionsA;
    chainB = sectionsB;
    delayed = late;
    feedback = fed;
    phase = ph;
}

/*  With +0 in, every section gives +0, but the output b sin + late cos sums two zeros whose signs
    follow sin and cos, so the fed-back sample may be -0; it only ever meets +0 in the next
    sample's sum, where either zero gives +0, so either counts as rest. Its sign is set as the
    last sample of process would set it. */
bool FreqShifter::passSilence (int n, const FxContext& ctx) noexcept
{
    const auto sectionAtRest = [] (const Section& s)
    {
        return isPositiveZero (s.x1) && isPositiveZero (s.x2) && isPositiveZero (s.y1) && isPositiveZero (s.y2);
    };

    for (const auto* chains : { &chainA, &chainB })
        for (const auto& chain : *chains)
            if (! std::all_of (chain.begin(), chain.end(), sectionAtRest))
                return false;

    if (! std::all_of (delayed.begin(), delayed.end(), isPositiveZero)
        || ! std::all_of (feedback.begin(), feedback.end(), [] (float x) { return x == 0.0f; }))
        return false;

    const float increment = ctx.value (FxField::fsh_shift) / sampleRate;
    float ph = phase;

    for (int i = 0; i < n; ++i)
    {
        ph = ph + increment;
        ph = ph - std::floor (ph);
    }

    const auto [si, co] = quadrature (ph);
    const float o = 0.0f * si + 0.0f * co;
    feedback.fill (fastTanh (o));
    phase = ph;
    return true;
}

} // namespace tvl
