#pragma once

#include <cmath>

namespace tvl
{

/** sin (2 pi turns), within 2.2e-7 of the exact value while |turns| < 2^22: such a turn reduces
    exactly to one in -0.5..0.5, over every float of which the error measured 2.11e-7 at most.
    Pure arithmetic, no comparison or branch, so loops over it vectorise under GCC's default
    trapping maths; such a loop measured over five times faster than std::sin on the baseline
    instruction set. Any thread. */
inline float sinOfTurns (float turns) noexcept
{
    // Adding and removing 1.5 * 2^23 rounds to the nearest whole turn, leaving -0.5 <= r <= 0.5.
    constexpr float roundingShift = 12582912.0f;
    const float r = turns - ((turns + roundingShift) - roundingShift);

    // sin (2 pi r) is odd in r and symmetric about a quarter turn: evaluate at t in 0..0.25.
    const float t = 0.25f - std::abs (std::abs (r) - 0.25f);

    // Least-squares odd polynomial on Chebyshev nodes over 0..0.25; the error is float rounding.
    const float t2 = t * t;
    float p = 3.953580475e+01f;
    p = p * t2 - 7.654965210e+01f;
    p = p * t2 + 8.160099792e+01f;
    p = p * t2 - 4.134165573e+01f;
    p = p * t2 + 6.283185005e+00f;
    return std::copysign (p * t, r);
}

} // namespace tvl
