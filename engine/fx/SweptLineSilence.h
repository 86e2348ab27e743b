#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/LfoPhase.h"

#include <array>

namespace tvl
{

/** For a swept-delay module whose input is +0: when both lines also hold only +0 its output is that
    same silence, so this only moves the lines' write positions and the LFO phase on by n samples,
    exactly as processing would, and returns true; otherwise it changes nothing and returns false.
    Audio thread. */
inline bool passSilentSweep (std::array<DelayLine, 2>& lines, float& phase, float increment, int n) noexcept
{
    if (! lines[0].isSilent() || ! lines[1].isSilent())
        return false;

    for (auto& line : lines)
        line.pushSilence (n);

    for (int i = 0; i < n; ++i)
        advanceLfoPhase (phase, increment);

    return true;
}

} // namespace tvl
