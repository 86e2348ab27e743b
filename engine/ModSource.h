#pragma once

namespace tvl
{

/** A modulation source; the values are the choice indices of "mod1_src" ... "mod32_src". */
enum class ModSource : int
{
    none = 0,
    env1 = 1,
    env2 = 2,
    env3 = 3,
    env4 = 4,
    lfo1 = 5,
    lfo2 = 6,
    lfo3 = 7,
    lfo4 = 8,
    lfo5 = 9,
    lfo6 = 10,
    lfo7 = 11,
    lfo8 = 12,
    velocity = 13,
    note = 14,
    modwheel = 15,
    aftertouch = 16,
    macro1 = 17,
    macro2 = 18,
    macro3 = 19,
    macro4 = 20,
    note_random = 21
};

/** Number of modulation sources, `none` included. */
inline constexpr int kNumModSources = 22;

} // namespace tvl
