#pragma once

#include "engine/EngineConstants.h"
#include "engine/dsp/SineApprox.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tvl
{

/** A wavetable oscillator's warp mode; the values are the choice indices of "osc_a_warp1" ...
    "osc_c_warp2". */
enum class WarpMode
{
    none = 0,
    sync = 1,
    bend_plus = 2,
    bend_minus = 3,
    pwm = 4,
    mirror = 5,
    quantize = 6,
    fold = 7,
    asym = 8,
    fm_a = 9,
    fm_b = 10,
    fm_c = 11,
    fm_sub = 12,
    fm_noise = 13,
    am_a = 14,
    am_b = 15,
    am_c = 16,
    am_sub = 17,
    rm_a = 18,
    rm_b = 19,
    rm_c = 20,
    rm_sub = 21
};

/** How many harmonics a slot's warp adds, as a factor on the phase increment when the mip level is
    chosen: modes sync to fm_noise (1 to 13) give their factor for `amount`, every other mode 1.
    Any thread. */
double warpMipFactor (WarpMode mode, double amount) noexcept;

/** What a warp slot does, with the four FM, AM and RM sources folded into one kind each. */
enum class WarpKind
{
    none,
    sync,
    bend,
    pwm,
    mirror,
    quantize,
    fold,
    asym,
    fm,
    am,
    rm
};

/**
    One warp slot readied for a control step: its kind with the constants its formula needs, and
    for FM, AM and RM the per-sample terms of its source, so the sample loops read one number.

    A slot with an amount of 0 or less, or a source mode without a source, is `none`.
*/
struct WarpSlot
{
    /** Readies the slot for n samples (at most kRenderStep) of `source`, which only the FM, AM and
        RM modes read. Audio thread. */
    static WarpSlot prepare (WarpMode mode, float amount, const float* source, int n) noexcept;

    WarpKind kind = WarpKind::none;   ///< what the slot does this step
    float amount = 0.0f;              ///< the slot's amount, 0..1
    float constant = 0.0f;            ///< q for sync and quantize, x for bend, c for pwm, turns per unit for fold, the negative gain for asym
    std::array<float, kRenderStep> perSample {};   ///< FM: the source's phase offset wrapped to 0..1; AM, RM: the gain
};

/** One step's per-copy values: row i, sample j at [i * kRenderStep + j]. */
using CopyRows = std::array<float, kMaxUnison * kRenderStep>;

namespace warpkernels
{

/*  The kernels are branch-free: under GCC's default trapping maths a float comparison, or a
    choice whose arm holds arithmetic, stays a branch that mispredicts on audio and keeps the
    loop from vectorising. Conditions compare the float's bits as integers and choices pick
    bits through masks. The kernels are always inlined so that the AVX2 clone of the
    oscillator's step vectorises them too. */

// All ones where x < limit for a positive limit, else 0: positive floats order like their bit
// patterns, and every negative float has the sign bit, so reads as a negative integer.
[[gnu::always_inline]] inline std::int32_t belowMask (float x, float limit) noexcept
{
    return -(std::int32_t) (std::bit_cast<std::int32_t> (x) < std::bit_cast<std::int32_t> (limit));
}

// All ones where x has its sign bit set, else 0.
[[gnu::always_inline]] inline std::int32_t negativeMask (float x) noexcept
{
    return std::bit_cast<std::int32_t> (x) >> 31;
}

// ifSet where mask is all ones, ifClear where it is 0, through the bits: a ?: between floats
// is turned back into a branch around the arithmetic that uses it.
[[gnu::always_inline]] inline float pick (std::int32_t mask, float ifSet, float ifClear) noexcept
{
    return std::bit_cast<float> ((mask & std::bit_cast<std::int32_t> (ifSet)) | (~mask & std::bit_cast<std::int32_t> (ifClear)));
}

// The whole part of 0 <= x < 2^31, exact through the int conversion.
[[gnu::always_inline]] inline float wholePart (float x) noexcept
{
    return (float) (int) x;
}

// Read phases stay within 0..1 (up to rounding at 1, which the table read clamps), so the
// whole parts taken here are of small non-negative numbers.
template <WarpKind kind>
[[gnu::always_inline]] inline void warpRows (const WarpSlot& slot, float* rows, int numCopies, int n) noexcept
{
    const float c = slot.constant;

    for (int i = 0; i < numCopies; ++i)
    {
        float* v = rows + i * kRenderStep;

        for (int j = 0; j < n; ++j)
        {
            const float x = v[j];

            if constexpr (kind == WarpKind::sync)
            {
                const float t = x * c;
                v[j] = t - wholePart (t);
            }
            else if constexpr (kind == WarpKind::bend)
            {
                v[j] = (c + 1.0f) * x / (c * x + 1.0f);
            }
            else if constexpr (kind == WarpKind::pwm)
            {
                // 0.5 x / c below c, else 0.5 + 0.5 (x - c) / (1 - c), as one expression.
                const auto below = belowMask (x, c);
                v[j] = pick (below, 0.0f, 0.5f) + 0.5f * (x - pick (below, 0.0f, c)) / pick (below, c, 1.0f - c);
            }
            else if constexpr (kind == WarpKind::quantize)
            {
                v[j] = wholePart (x * c) / c;
            }
            else if constexpr (kind == WarpKind::fm)
            {
                // The offset is already wrapped to 0..1, so t is below 2.
                const float t = x + slot.perSample[(std::size_t) j];
                v[j] = t - wholePart (t);
            }
        }
    }
}

template <WarpKind kind>
[[gnu::always_inline]] inline void shapeRows (const WarpSlot& slot, float* rows, int numCopies, int n) noexcept
{
    const float c = slot.constant;

    for (int i = 0; i < numCopies; ++i)
    {
        float* s = rows + i * kRenderStep;

        for (int j = 0; j < n; ++j)
        {
            if constexpr (kind == WarpKind::fold)
            {
                s[j] = sinOfTurns (s[j] * c);
            }
            else if constexpr (kind == WarpKind::asym)
            {
                s[j] *= pick (negativeMask (s[j]), c, 1.0f);
            }
            else
            {
                s[j] *= slot.perSample[(std::size_t) j];
            }
        }
    }
}

} // namespace warpkernels

/** Warps the read phases (0..1) of numCopies rows of n samples by a sync, bend, pwm, quantize or
    FM slot; other kinds leave them. Inline so that a caller compiled for a wider instruction set
    vectorises the loops with it. Audio thread. */
[[gnu::always_inline]] inline void warpPhases (const WarpSlot& slot, CopyRows& phases, int numCopies, int n) noexcept
{
    using namespace warpkernels;
    float* rows = phases.data();

    switch (slot.kind)
    {
        case WarpKind::sync:     warpRows<WarpKind::sync> (slot, rows, numCopies, n); break;
        case WarpKind::bend:     warpRows<WarpKind::bend> (slot, rows, numCopies, n); break;
        case WarpKind::pwm:      warpRows<WarpKind::pwm> (slot, rows, numCopies, n); break;
        case WarpKind::quantize: warpRows<WarpKind::quantize> (slot, rows, numCopies, n); break;
        case WarpKind::fm:       warpRows<WarpKind::fm> (slot, rows, numCopies, n); break;
        default:                 break;
    }
}

/** Shapes numCopies rows of n read samples by a fold, asym, AM or RM slot; other kinds leave
    them. Inline for the same reason as warpPhases. Audio thread. */
[[gnu::always_inline]] inline void shapeSamples (const WarpSlot& slot, CopyRows& samples, int numCopies, int n) noexcept
{
    using namespace warpkernels;
    float* rows = samples.data();

    switch (slot.kind)
    {
        case WarpKind::fold: shapeRows<WarpKind::fold> (slot, rows, numCopies, n); break;
        case WarpKind::asym: shapeRows<WarpKind::asym> (slot, rows, numCopies, n); break;
        case WarpKind::am:   shapeRows<WarpKind::am> (slot, rows, numCopies, n); break;
        case WarpKind::rm:   shapeRows<WarpKind::rm> (slot, rows, numCopies, n); break;
        default:             break;
    }
}

} // namespace tvl
