#pragma once

#include <cstdint>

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

} // namespace tvl

#pragma GCC diagnostic pop
