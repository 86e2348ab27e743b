#pragma once

#include <cstdint>

namespace tvl
{

/**
    The 32-bit xorshift generator (shifts 13 left, 17 right, 5 left) of the engine and of the
    effects rack. Each owner seeds its own generator once and never reseeds it, so two owners
    fed the same calls draw the same sequence. A state of 0 would stay 0; the seed is never 0.
*/
class Rng
{
public:
    /** The seed every engine and every effects rack starts from. */
    static constexpr std::uint32_t defaultSeed = 0x9e3779b9u;

    /** Starts from `seed`, which must not be 0. */
    explicit Rng (std::uint32_t seed = defaultSeed) noexcept : state (seed) {}

    /** Advances the state and returns the new state. Audio thread. */
    std::uint32_t next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    /** Advances and returns the top 24 bits of the new state scaled to 0 <= u < 1. Audio thread. */
    float uniform() noexcept
    {
        // Below 2^24 the conversion is exact, so every value is a multiple of 2^-24.
        return (float) (next() >> 8) * 0x1.0p-24f;
    }

    /** Advances and returns 2 * uniform - 1, so -1 <= v < 1. Audio thread. */
    float bipolar() noexcept { return 2.0f * uniform() - 1.0f; }

private:
    std::uint32_t state;
};

} // namespace tvl
