#pragma once

#include "engine/dsp/LaneVector.h"

#include <bit>
#include <cmath>
#include <cstdint>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"   // every lane helper is inlined, see LaneVector.h

namespace tvl
{

namespace filtertanh
{

[[gnu::always_inline]] inline std::int64_t bitsOf (double x) noexcept { return std::bit_cast<std::int64_t> (x); }
[[gnu::always_inline]] inline Longs4 bitsOf (Doubles4 x) noexcept { return (Longs4) x; }
[[gnu::always_inline]] inline double fromBits (std::int64_t x) noexcept { return std::bit_cast<double> (x); }
[[gnu::always_inline]] inline Doubles4 fromBits (Longs4 x) noexcept { return (Doubles4) x; }

// |d| < 2^-12, as a bool or as a lane mask.
[[gnu::always_inline]] inline bool isTiny (double d) noexcept { return std::abs (d) < 0x1p-12; }
[[gnu::always_inline]] inline Longs4 isTiny (Doubles4 d) noexcept { return (d < 0x1p-12) & (d > -0x1p-12); }

/*  e^y for |y| <= 20 in double precision: y = n ln 2 + r with |r| <= ln 2 / 2 (Cody and Waite's
    split of ln 2, exact for these n), e^r by its Taylor series to degree 11 (the first omitted
    term is below 7e-15 relative) and 2^n built in the exponent bits. Estrin's scheme keeps the
    dependency chain short, as the ladder waits for every result. Plain arithmetic only, so
    double lanes run it as they stand, and a scalar and a lane give the same bits. */
template <typename D>
[[gnu::always_inline]] inline D exp (D y) noexcept
{
    constexpr double shift = 0x1.8p52;   // adding it rounds to a whole number held in the low bits
    constexpr double log2e = 1.4426950408889634074;
    constexpr double ln2Hi = 6.93147180369123816490e-01;
    constexpr double ln2Lo = 1.90821492927058770002e-10;

    const D shifted = y * log2e + shift;
    const D n = shifted - shift;
    const D r = (y - n * ln2Hi) - n * ln2Lo;

    const D r2 = r * r;
    const D r4 = r2 * r2;
    const D r8 = r4 * r4;
    const D a0 = 1.0 + r;
    const D a1 = 1.0 / 2.0 + r * (1.0 / 6.0);
    const D a2 = 1.0 / 24.0 + r * (1.0 / 120.0);
    const D a3 = 1.0 / 720.0 + r * (1.0 / 5040.0);
    const D a4 = 1.0 / 40320.0 + r * (1.0 / 362880.0);
    const D a5 = 1.0 / 3628800.0 + r * (1.0 / 39916800.0);
    const D p = (a0 + a1 * r2) + (a2 + a3 * r2) * r4 + (a4 + a5 * r2) * r8;

    const auto whole = bitsOf (shifted) - bitsOf (shift);
    return p * fromBits ((whole + 1023) << 52);
}

template <typename D>
[[gnu::always_inline]] inline D tanh (D x) noexcept
{
    // tanh (10) rounds to 1 in float, and the clamp keeps the exponential in range; a NaN passes.
    D d = x < -10.0 ? -10.0 : x;
    d = 10.0 < d ? 10.0 : d;

    const D e = filtertanh::exp (2.0 * d);
    const D viaExp = (e - 1.0) / (e + 1.0);

    // Below 2^-12 the cubic term decides the last bit, where exp (2d) - 1 would cancel.
    const D cubic = d - d * d * d / 3.0;
    return isTiny (d) ? cubic : viaExp;
}

} // namespace filtertanh

/** tanh of a float, evaluated in double precision (within about 1e-14 relative of the exact
    value) and rounded once: the correctly rounded float or, next to a tie, its neighbour, never
    further. It dominates the ladder's cost, so it is plain arithmetic that also runs on lanes
    (below) with the same bits. Audio thread. */
inline float filterTanh (float x) noexcept
{
    return (float) filtertanh::tanh ((double) x);
}

/** filterTanh of eight lanes, each lane bit for bit the scalar result. Audio thread. */
[[gnu::always_inline]] inline Floats8 filterTanh (Floats8 x) noexcept
{
    const auto wide = widen (x);
    return narrow ({ filtertanh::tanh (wide.low), filtertanh::tanh (wide.high) });
}

} // namespace tvl

#pragma GCC diagnostic pop
