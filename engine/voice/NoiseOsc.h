#pragma once

#include "engine/dsp/Rng.h"

#include <array>

namespace tvl
{

/** The noise source's colour; the values are the choice indices of "noise_type". */
enum class NoiseType
{
    white = 0,
    pink = 1,
    brown = 2,
    crackle = 3
};

/**
    The noise source: independent white, pink or brown noise on each channel, or sparse random
    clicks (crackle). Every sample draws from the engine's generator, so the engine's random
    sequence depends on how much noise is rendered.
*/
class NoiseOsc
{
public:
    /** Adds n samples of `type` into left and right, with level and pan (-1..1) applied, and
        overwrites mono with the mean of the two channels before level and pan. A type outside the
        four plays white noise. Audio thread. */
    void render (NoiseType type, float level, float pan, Rng& rng,
                 float* left, float* right, float* mono, int n) noexcept;

    /** Filter memories, three per channel (left first): pink uses all three, brown the first, so
        switching between them carries that memory over. Never reset. */
    std::array<float, 6> memory {};
};

} // namespace tvl
