#include "engine/WavetableOsc.h"

#include "engine/PanLaw.h"
#include "engine/WavetableRead.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tvl
{

/** Everything one render call fixes for its copies, side by side so the step loops stream it. */
struct WavetableOsc::Plan
{
    int numCopies = 1;
    bool multiWrap = false;      // some increment is 1 or more, so a phase may pass several wraps
    float morph = 0.0f;          // weight of frame1
    float monoWeight = 1.0f;
    // set for the first numCopies entries only
    std::array<double, kMaxUnison> increments;
    std::array<float, kMaxUnison> gainLeft;
    std::array<float, kMaxUnison> gainRight;
    BlockPointers frame0;   // the copy's mip level of each frame
    BlockPointers frame1;
};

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

/*  Writes each copy's read phase for n samples into its row and advances the stored phase:
    phase += increment, minus 1 when it reached 1. An increment of 1 or more (multiWrap) may pass
    several wraps in one sample and subtracts floor instead, which equals the single subtraction
    wherever that one applies. */
template <bool multiWrap>
[[gnu::always_inline]] inline void advanceCopyByCopy (std::array<double, kMaxUnison>& phases,
                                                      const std::array<double, kMaxUnison>& increments,
                                                      CopyRows& rows, int numCopies, int n) noexcept
{
    for (int i = 0; i < numCopies; ++i)
    {
        double phase = phases[(size_t) i];
        const double increment = increments[(size_t) i];

        for (int j = 0; j < n; ++j)
        {
            rows[(size_t) (i * kRenderStep + j)] = (float) phase;
            phase += increment;

            if (phase >= 1.0)
                phase -= multiWrap ? std::floor (phase) : 1.0;
        }

        phases[(size_t) i] = phase;
    }
}

/*  The same for increments below 1, with the copies side by side so the loop vectorises across
    them: the wrap test compares the bits of the (never negative) phase with those of 1.0 and
    masks the 1.0 to subtract (a choice between 1 and 0 would become a branch, see the warp
    kernels). The longer dependency chain only pays off with several copies in flight. */
[[gnu::always_inline]] inline void advanceSideBySide (std::array<double, kMaxUnison>& phases,
                                                      const std::array<double, kMaxUnison>& increments,
                                                      CopyRows& rows, int numCopies, int n) noexcept
{
    constexpr auto oneBits = std::bit_cast<std::int64_t> (1.0);
    auto current = phases;

    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < numCopies; ++i)
        {
            rows[(size_t) (i * kRenderStep + j)] = (float) current[(size_t) i];
            const double next = current[(size_t) i] + increments[(size_t) i];
            const std::int64_t wrapMask = -(std::int64_t) (std::bit_cast<std::int64_t> (next) >= oneBits);
            current[(size_t) i] = next - std::bit_cast<double> (wrapMask & oneBits);
        }
    }

    std::copy_n (current.begin(), numCopies, phases.begin());
}

// Measured: side by side wins from about five copies on.
constexpr int kMinCopiesSideBySide = 5;

// Copies add in order at every sample, into local sums that cannot alias the rows.
[[gnu::always_inline]] inline void accumulate (const CopyRows& rows, const std::array<float, kMaxUnison>& gainLeft,
                                               const std::array<float, kMaxUnison>& gainRight, float monoWeight,
                                               float* left, float* right, float* mono, int numCopies, int n) noexcept
{
    std::array<float, kRenderStep> sumLeft, sumRight, sumMono;

    for (int j = 0; j < n; ++j)
    {
        sumLeft[(size_t) j] = left[j];
        sumRight[(size_t) j] = right[j];
        sumMono[(size_t) j] = mono[j];
    }

    for (int i = 0; i < numCopies; ++i)
    {
        const float* row = rows.data() + i * kRenderStep;
        const float gl = gainLeft[(size_t) i];
        const float gr = gainRight[(size_t) i];

        for (int j = 0; j < n; ++j)
        {
            sumLeft[(size_t) j] += row[j] * gl;
            sumRight[(size_t) j] += row[j] * gr;
            sumMono[(size_t) j] += row[j] * monoWeight;
        }
    }

    for (int j = 0; j < n; ++j)
    {
        left[j] = sumLeft[(size_t) j];
        right[j] = sumRight[(size_t) j];
        mono[j] = sumMono[(size_t) j];
    }
}
}

/*  On x86-64 the step is built twice, for AVX2 and for the baseline, and the loader picks one.
    The AVX2 clone leaves FMA out on purpose: with it GCC would contract a * b + c, and the two
    clones would no longer give the same bits. */
#if defined (__x86_64__)
 #define TVL_STEP_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define TVL_STEP_CLONES
#endif

/*  One step of at most kRenderStep samples, in passes over all copies: phases, phase warps, table
    read, sample shapers, mix. Each pass is a plain loop that the compiler vectorises; the AVX2
    clone doubles their width where the processor has it, with the same results, since nothing
    is contracted or reordered. */
struct WavetableOsc::StepRenderer
{
    TVL_STEP_CLONES
    static void render (std::array<double, kMaxUnison>& phases, const Plan& plan, const WarpSlot& slot1,
                        const WarpSlot& slot2, float* left, float* right, float* mono, int n) noexcept
    {
        const int numCopies = plan.numCopies;
        CopyRows rows;   // read phases, then the read samples, in place

        if (plan.multiWrap)
            advanceCopyByCopy<true> (phases, plan.increments, rows, numCopies, n);
        else if (numCopies < kMinCopiesSideBySide)
            advanceCopyByCopy<false> (phases, plan.increments, rows, numCopies, n);
        else
            advanceSideBySide (phases, plan.increments, rows, numCopies, n);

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

WavetableOsc::Plan WavetableOsc::makePlan (const Settings& s, float baseHz, float sampleRate) noexcept
{
    Plan plan;
    const int numCopies = std::clamp (s.unison, 1, kMaxUnison);
    plan.numCopies = numCopies;
    plan.monoWeight = 1.0f / (float) numCopies;
    const float perCopyGain = s.level / std::sqrt ((float) numCopies);

    const double expansion = warpMipFactor (s.warp1, (double) s.warp1Amount)
                           * warpMipFactor (s.warp2, (double) s.warp2Amount);

    const int last = s.table->frameCount - 1;
    const float x = (float) last * std::clamp (s.position, 0.0f, 1.0f);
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

    return plan;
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

    const Plan plan = makePlan (s, baseHz, sampleRate);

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
