#pragma once

#include <cmath>

namespace tvl
{

// Coefficients c of the one-pole smoother s = s + (x - s) * c shared by the effect modules.

/** c = 1 - exp(-2 pi f / sr) for a corner frequency in Hz. Any thread. */
inline float onePoleCoeffForHz (float cornerHz, float sampleRate) noexcept
{
    return 1.0f - std::exp (-6.2831855f * cornerHz / sampleRate);
}

/** c = 1 - exp(-1 / (t sr)) for a time constant in seconds. Any thread. */
inline float onePoleCoeffForSeconds (float seconds, float sampleRate) noexcept
{
    return 1.0f - std::exp (-1.0f / (seconds * sampleRate));
}

} // namespace tvl
