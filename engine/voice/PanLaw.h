#pragma once

#include "engine/dsp/SineApprox.h"

#include <numbers>

namespace tvl
{

/** Left and right gains of one source. */
struct PanGains
{
    float left = 1.0f;
    float right = 1.0f;
};

/** The oscillators' pan law: angle = (pan + 1) pi / 4, gains cos and sin of it times sqrt 2, so
    the centre is unity on both sides (within 3e-7) and -1 / +1 give sqrt 2 on one side and 0 on
    the other. pan is -1..1. Inline and branch-free, so that a loop over unison copies vectorises.
    Audio thread. */
inline PanGains panGains (float pan) noexcept
{
    // The angle in turns is (pan + 1) / 8; cos is sin a quarter turn later.
    const float turns = (pan + 1.0f) * 0.125f;
    return { sinOfTurns (turns + 0.25f) * std::numbers::sqrt2_v<float>,
             sinOfTurns (turns) * std::numbers::sqrt2_v<float> };
}

} // namespace tvl
