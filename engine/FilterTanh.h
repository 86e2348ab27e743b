#pragma once

#include <algorithm>
#include <cmath>

namespace tvl
{

/** tanh of a float, evaluated through one double-precision exponential: it rounds like
    std::tanh (double) for all but a handful of floats (never more than one step apart) and
    measured about twice as fast as glibc's tanhf, which dominates the filter's cost. Audio thread. */
inline float filterTanh (float x) noexcept
{
    // tanh (10) rounds to 1 in float, and the clamp keeps the exponential finite.
    const double d = std::clamp ((double) x, -10.0, 10.0);

    // Below 2^-12 the cubic term decides the last bit, where exp (2d) - 1 would cancel.
    if (std::abs (d) < 0x1p-12)
        return (float) (d - d * d * d / 3.0);

    const double e = std::exp (2.0 * d);
    return (float) ((e - 1.0) / (e + 1.0));
}

} // namespace tvl
