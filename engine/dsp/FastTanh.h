#pragma once

#include "engine/dsp/LaneVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"   // every lane helper is inlined, see LaneVector.h

namespace tvl
{

namespace fasttanh
{

[[gnu::always_inline]] inline std::int32_t bitsOf (float x) noexcept { return std::bit_cast<std::int32_t> (x); }
[[gnu::always_inline]] inline Ints8 bitsOf (Floats8 x) noexcept { return (Ints8) x; }
[[gnu::always_inline]] inline float fromBits (std::int32_t x) noexcept { return std::bit_cast<float> (x); }
[[gnu::always_inline]] inline Floats8 fromBits (Ints8 x) noexcept { return (Floats8) x; }

// Below 0.5: the Taylor series to x^15, whose first omitted term is under 1e-8 relative.
template <typename F>
[[gnu::always_inline]] inline F series (F a) noexcept
{
    const F a2 = a * a;
    F s = a2 * (-929569.0f / 638512875.0f) + 21844.0f / 6081075.0f;
    s = s * a2 - 1382.0f / 155925.0f;
    s = s * a2 + 62.0f / 2835.0f;
    s = s * a2 - 17.0f / 315.0f;
    s = s * a2 + 2.0f / 15.0f;
    s = s * a2 - 1.0f / 3.0f;
    return a + a * a2 * s;
}

// From 0.5 to 10: 1 - 2 / (e^2a + 1). e^2a = 2^n e^r with n whole and |r| <= ln 2 / 2, e^r by
// Taylor to degree 6 (1.2e-7 relative); the result takes under 0.4 of that error, and the
// roundings of the quotient and the difference add up to 1e-7 more just above 0.5.
template <typename F>
[[gnu::always_inline]] inline F viaExp (F a) noexcept
{
    constexpr float roundingShift = 12582912.0f;   // 1.5 * 2^23: adding it rounds to a whole number
    const F t = a * 2.8853900817779268f;            // 2 / ln 2
    const F shifted = t + roundingShift;
    const F r = (t - (shifted - roundingShift)) * 0.69314718055994531f;
    F p = r * (1.0f / 720.0f) + 1.0f / 120.0f;
    p = p * r + 1.0f / 24.0f;
    p = p * r + 1.0f / 6.0f;
    p = p * r + 0.5f;
    p = p * r + 1.0f;
    p = p * r + 1.0f;
    const auto whole = bitsOf (shifted) - std::bit_cast<std::int32_t> (roundingShift);
    const F e = p * fromBits ((whole + 127) << 23);
    return 1.0f - 2.0f / (e + 1.0f);
}

} // namespace fasttanh

/** tanh in single precision, within 3e-7 relative of the exact value (about -130 dB), for a
    float or for eight lanes with the same bits in every lane as the scalar call. Odd to the bit,
    exactly 0 at 0 (so a silent feedback loop stays exactly silent and a decaying one still reaches
    zero), never beyond +-1; a NaN passes. Several times cheaper than std::tanh and, unlike it,
    runs on lanes. Audio thread. */
inline float fastTanh (float x) noexcept
{
    // tanh (10) rounds to 1 in single precision; the clamp keeps 2^n in range. A NaN passes.
    const float a = std::min (std::abs (x), 10.0f);
    return std::copysign (a < 0.5f ? fasttanh::series (a) : fasttanh::viaExp (a), x);
}

/** fastTanh of eight lanes, each lane bit for bit the scalar result. Audio thread. */
[[gnu::always_inline]] inline Floats8 fastTanh (Floats8 x) noexcept
{
    using fasttanh::bitsOf;
    using fasttanh::fromBits;

    const Ints8 sign = bitsOf (x) & (std::int32_t) 0x80000000;
    const Floats8 a = fromBits (bitsOf (x) & 0x7fffffff);
    const Floats8 clamped = 10.0f < a ? Floats8 {} + 10.0f : a;
    const Floats8 magnitude = clamped < 0.5f ? fasttanh::series (clamped) : fasttanh::viaExp (clamped);
    return fromBits (bitsOf (magnitude) | sign);
}

} // namespace tvl

#pragma GCC diagnostic pop
