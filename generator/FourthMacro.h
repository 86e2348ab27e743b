#pragma once

#include "generator/PresetBuilder.h"

namespace tvl::gen
{

/** Gives an unnamed macro 4 a job after the effects that are on: "Space" over the reverb and delay mixes,
    else "Dirt" over the distortion drive; otherwise it stays unnamed. A named macro 4 is left as it is.
    Draws nothing.
*/
void fallBackFourthMacro (P& p);

} // namespace tvl::gen
