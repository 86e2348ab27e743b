#pragma once

#include "engine/dsp/LaneClones.h"

#include <cstdint>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tvl
{

/*  Portable vectors of eight float lanes (and the double and integer shapes that go with them)
    through GCC's vector extensions: two SSE2 registers on the baseline, one AVX register where a
    caller is cloned for AVX2. Every operation works lane by lane with IEEE rounding, so a lane
    holds the same bits as the scalar code that performs the same operations in the same order.
    Helpers taking these types are always inlined: passed by value across a call, their layout
    would depend on the instruction set of the caller, which is also why GCC's note on that ABI
    is silenced for these helpers. */

/** Lanes in one vector. */
inline constexpr int kLanes = 8;

using Floats8 = float __attribute__ ((vector_size (32)));
using Ints8 = std::int32_t __attribute__ ((vector_size (32)));
using Doubles4 = double __attribute__ ((vector_size (32)));
using Longs4 = std::int64_t __attribute__ ((vector_size (32)));

/** Low and high halves of eight float lanes, widened to double. */
struct DoublePair
{
    Doubles4 low, high;
};

[[gnu::always_inline]] inline DoublePair widen (Floats8 x) noexcept
{
    using Floats4 = float __attribute__ ((vector_size (16)));
    const Floats4 low = __builtin_shufflevector (x, x, 0, 1, 2, 3);
    const Floats4 high = __builtin_shufflevector (x, x, 4, 5, 6, 7);
    return { __builtin_convertvector (low, Doubles4), __builtin_convertvector (high, Doubles4) };
}

[[gnu::always_inline]] inline Floats8 narrow (const DoublePair& x) noexcept
{
    using Floats4 = float __attribute__ ((vector_size (16)));
    const Floats4 low = __builtin_convertvector (x.low, Floats4);
    const Floats4 high = __builtin_convertvector (x.high, Floats4);
    return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

/** Eight floats from p, which need not be aligned. */
[[gnu::always_inline]] inline Floats8 loadLanes (const float* p) noexcept
{
    Floats8 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

/** Eight floats to p, which need not be aligned. */
[[gnu::always_inline]] inline void storeLanes (float* p, Floats8 v) noexcept
{
    std::memcpy (p, &v, sizeof (v));
}

/** True when any lane of a comparison's mask is set. */
[[gnu::always_inline]] inline bool anyLane (Ints8 mask) noexcept
{
    std::int32_t any = 0;

    for (int lane = 0; lane < kLanes; ++lane)
        any |= mask[lane];

    return any != 0;
}

/** Transposes eight vectors in place: lane j of m[i] trades places with lane i of m[j]. The
    usual unpack, shuffle and 128-bit swap, each a single shuffle on AVX; pure data movement. */
[[gnu::always_inline]] inline void transposeLanes (Floats8* m) noexcept
{
    Floats8 t[kLanes], u[kLanes];

    for (int r = 0; r < kLanes; r += 2)
    {
        t[r] = __builtin_shufflevector (m[r], m[r + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[r + 1] = __builtin_shufflevector (m[r], m[r + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }

    for (int r = 0; r < kLanes; r += 4)
    {
        u[r] = __builtin_shufflevector (t[r], t[r + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[r + 1] = __builtin_shufflevector (t[r], t[r + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[r + 2] = __builtin_shufflevector (t[r + 1], t[r + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[r + 3] = __builtin_shufflevector (t[r + 1], t[r + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }

    for (int r = 0; r < kLanes / 2; ++r)
    {
        m[r] = __builtin_shufflevector (u[r], u[r + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        m[r + 4] = __builtin_shufflevector (u[r], u[r + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

} // namespace tvl

#pragma GCC diagnostic pop
