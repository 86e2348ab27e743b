#include "engine/voice/WavetableOsc.h"

#include "engine/voice/PanLaw.h"
#include "engine/voice/WavetablePhases.h"
#include "engine/voice/WavetableRead.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{
// Each copy's place in the stack, -1 to +1 (0 for a single copy), for detune and pan.
std::array<double, kMaxUnison> spreadsOf (int numCopies) noexcept
{
    std::array<double, kMaxUnison> spreads {};

    if (numCopies >= 2)
        for (int i = 0; i < numCopies; ++i)
            spreads[(size_t) i] = (double) i * 2.0 / (double) (numCopies - 1) - 1.0;

    return spreads;
}

/*  2^x for |x| <= 1/24, the most a detune of 0..1 asks: the Taylor series of e^(x ln 2) to
    degree 10 is exact to double precision there (the next term is below 1e-19), and unlike
    std::exp2 a loop over the copies vectorises, which counts when the detune is modulated. */
inline double exp2OfSmall (double x) noexcept
{
    constexpr double inverseFactorials[] = { 1.0, 1.0, 1.0 / 2.0, 1.0 / 6.0, 1.0 / 24.0, 1.0 / 120.0, 1.0 / 720.0,
                                             1.0 / 5040.0, 1.0 / 40320.0, 1.0 / 362880.0, 1.0 / 3628800.0 };
    const double y = x * std::numbers::ln2;
    double sum = inverseFactorials[10];

    for (int k = 9; k >= 0; --k)
        sum = sum * y + inverseFactorials[k];

    return sum;
}

// Below about five copies, advancing each copy on its own measured faster than the lanes.
constexpr int kMinCopiesInLanes = 5;

// Copies add in order at every sample. The outputs are distinct buffers (the voice's scratch
// pair and this oscillator's mono row), which lets the loops vectorise without copies.
[[gnu::always_inline]] inline void accumulate (const CopyRows& rows, const std::array<float, kMaxUnison>& gainLeft,
                                               const std::array<float, kMaxUnison>& gainRight, float monoWeight,
                                               float* __restrict left, float* __restrict right,
                                               float* __restrict mono, int numCopies, int n) noexcept
{
    for (int i = 0; i < numCopies; ++i)
    {
        const float* row = rows.data() + i * kRenderStep;
        const float gl = gainLeft[(size_t) i];
        const float gr = gainRight[(size_t) i];

        for (int j = 0; j < n; ++j)
        {
            left[j] += row[j] * gl;
            right[j] += row[j] * gr;
            mono[j] += row[j] * monoWeight;
        }
    }
}
}

/*  On x86-64 the step is built twice, for AVX2 and for the baseline, and the loader picks one.
    The AVX2 clone leaves FMA out on purpose: with it GCC would contract a * b + c, and the two
    clones would no longer give the same bits. */

/*  One step of at most kRenderStep samples, in passes over all copies: phases, phase warps, table
    read, sample shapers, mix. Each pass is a plain loop that the compiler vectorises; the AVX2
    clone doubles their width where the processor has it, with the same results, since nothing
    is contracted or reordered. */
struct WavetableOsc::StepRenderer
{
    TVL_LANE_CLONES
    static void render (std::array<double, kMaxUnison>& phases, const Plan& plan, const WarpSlot& slot1,
                        const WarpSlot& slot2, float* left, float* right, float* mono, int n) noexcept
    {
        const int numCopies = plan.numCopies;
        CopyRows rows;   // read phases, then the read samples, in place

        if (plan.multiWrap)
            advancePhasesCopyByCopy<true> (phases, plan.increments, rows, numCopies, n);
        else if (numCopies < kMinCopiesInLanes)
            advancePhasesCopyByCopy<false> (phases, plan.increments, rows, numCopies, n);
        else
            advancePhasesInLanes (phases, plan.increments, rows, numCopies, n);

        warpPhases (slot1, rows, numCopies, n);
        warpPhases (slot2, rows, numCopies, n);

        // A later mirror slot replaces the weight of an earlier one.
        float mirrorWeight = 0.0f;

        for (const auto* slot : { &slot1, &slot2 })
            if (slot->kind == WarpKind::mirror)
                mirrorWeight = slot->amount;

        readWavetable (plan.frame0, plan.frame1, plan.morph, mirrorWeight, rows, numCopies, n);
        shapeSamples (slot1, rows, numCopies, n);
        shapeSamples (slot2, rows, numCopies, n);
        accumulate (rows, plan.gainLeft, plan.gainRight, plan.monoWeight, left, right, mono, numCopies, n);
    }
};

void WavetableOsc::start (float randomPhase, Rng& rng) noexcept
{
    for (auto& phase : phases)
        phase = randomPhase > 0.0f ? (double) (rng.uniform() * randomPhase) : 0.0;
}

void WavetableOsc::updateDetune (int numCopies, float detune) noexcept
{
    if (numCopies == detuneCopies && detune == detuneAmount)
        return;

    detuneCopies = numCopies;
    detuneAmount = detune;

    const auto spreads = spreadsOf (numCopies);

    for (int i = 0; i < numCopies; ++i)
        detuneRatios[(size_t) i] = exp2OfSmall ((double) detune * spreads[(size_t) i] * 50.0 / 1200.0);
}

void WavetableOsc::updatePan (int numCopies, float width, float pan) noexcept
{
    if (numCopies == panCopies && width == panWidth && pan == panCentre)
        return;

    panCopies = numCopies;
    panWidth = width;
    panCentre = pan;

    // p below -1 counts as -1 (angle 0) and above 1 as 1, chosen through masks so that the loop
    // vectorises when the pan is modulated (see the warp kernels).
    using namespace warpkernels;
    const auto spreads = spreadsOf (numCopies);

    for (int i = 0; i < numCopies; ++i)
    {
        const float p = (float) spreads[(size_t) i] * width + pan;
        const float notBelow = pick (negativeMask (p + 1.0f), -1.0f, p);
        const auto gains = panGains (pick (belowMask (notBelow, 1.0f), notBelow, 1.0f));
        panLeft[(size_t) i] = gains.left;
        panRight[(size_t) i] = gains.right;
    }
}

WavetableOsc::PlanInputs WavetableOsc::inputsOf (const Settings& s, float baseHz, float sampleRate) noexcept
{
    return { s.table->data.data(), s.table->frameCount, s.position, s.pitch, s.level, s.pan, s.detune, s.width,
             s.unison, s.warp1, s.warp2, s.warp1Amount, s.warp2Amount, baseHz, sampleRate };
}

// The voice recomputes the settings every step, but most steps repeat the last ones.
void WavetableOsc::updatePlan (const Settings& s, float baseHz, float sampleRate) noexcept
{
    const auto inputs = inputsOf (s, baseHz, sampleRate);

    if (inputs == planInputs)
        return;

    planInputs = inputs;
    plan = Plan {};
    const int numCopies = std::clamp (s.unison, 1, kMaxUnison);
    plan.numCopies = numCopies;
    plan.monoWeight = 1.0f / (float) numCopies;
    const float perCopyGain = s.level / std::sqrt ((float) numCopies);

    const double expansion = warpMipFactor (s.warp1, (double) s.warp1Amount)
                           * warpMipFactor (s.warp2, (double) s.warp2Amount);

    const int last = s.table->frameCount - 1;
    // NaN passes std::clamp; here it reads the first frame rather than indexing out of the table.
    const float position = s.position > 0.0f ? std::min (s.position, 1.0f) : 0.0f;
    const float x = (float) last * position;
    const int firstFrame = std::min (last, (int) x);
    const int secondFrame = std::min (last, firstFrame + 1);
    plan.morph = x - (float) firstFrame;

    updateDetune (numCopies, s.detune);
    updatePan (numCopies, s.width, s.pan);

    const double pitchRatio = std::exp2 ((double) s.pitch / 12.0);

    for (int i = 0; i < numCopies; ++i)
    {
        const double increment = detuneRatios[(size_t) i] * (double) baseHz * pitchRatio / (double) sampleRate;
        plan.increments[(size_t) i] = increment;
        plan.multiWrap = plan.multiWrap || increment >= 1.0;
        plan.gainLeft[(size_t) i] = panLeft[(size_t) i] * perCopyGain;
        plan.gainRight[(size_t) i] = panRight[(size_t) i] * perCopyGain;
    }

    // The increments run monotonically over the copies and levelFor is monotonic, so when the
    // outer copies agree every copy between them reads that level too (the usual case: the
    // detune spans at most a semitone).
    const int lowLevel = Wavetable::levelFor (expansion * plan.increments[0]);
    const int highLevel = Wavetable::levelFor (expansion * plan.increments[(size_t) numCopies - 1]);
    const float* data = s.table->data.data();

    for (int i = 0; i < numCopies; ++i)
    {
        const int level = lowLevel == highLevel ? lowLevel
                                                : Wavetable::levelFor (expansion * plan.increments[(size_t) i]);
        plan.frame0[(size_t) i] = data + Wavetable::blockOffset (firstFrame, level);
        plan.frame1[(size_t) i] = data + Wavetable::blockOffset (secondFrame, level);
    }
}

void WavetableOsc::render (const Settings& s, float baseHz, float sampleRate,
                           float* left, float* right, float* mono, int n) noexcept
{
    assert (sampleRate > 0.0f && baseHz >= 0.0f);
    assert (s.warp1Amount <= 1.0f && s.warp2Amount <= 1.0f && std::abs (s.detune) <= 1.0f);

    if (n <= 0)
        return;

    std::fill_n (mono, n, 0.0f);

    if (s.table == nullptr || s.table->frameCount <= 0)
        return;

    updatePlan (s, baseHz, sampleRate);

    for (int offset = 0; offset < n; offset += kRenderStep)
    {
        const int len = std::min (kRenderStep, n - offset);
        const auto sourceAt = [offset] (const float* source) { return source == nullptr ? nullptr : source + offset; };
        const auto slot1 = WarpSlot::prepare (s.warp1, s.warp1Amount, sourceAt (s.warp1Source), len);
        const auto slot2 = WarpSlot::prepare (s.warp2, s.warp2Amount, sourceAt (s.warp2Source), len);
        StepRenderer::render (phases, plan, slot1, slot2, left + offset, right + offset, mono + offset, len);
    }
}

} // namespace tvl
