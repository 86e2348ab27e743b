#pragma once

#include <bit>
#include <cstdint>

namespace tvl
{

/** True for +0 only: -0 is a different signal to a module that keeps signs, so a run of silence
    means +0 throughout, which is what the engine's cleared buffers hold. Any thread. */
inline bool isPositiveZero (float x) noexcept
{
    return std::bit_cast<std::uint32_t> (x) == 0;
}

/** True when all n samples are +0. Any thread. */
inline bool isSilence (const float* x, int n) noexcept
{
    std::uint32_t bits = 0;

    for (int i = 0; i < n; ++i)
        bits |= std::bit_cast<std::uint32_t> (x[i]);

    return bits == 0;
}

} // namespace tvl
