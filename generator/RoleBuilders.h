#pragma once

#include "generator/PresetBuilder.h"
#include "generator/Profile.h"
#include "generator/Rand.h"

namespace tvl::gen
{

/** The sub bass: a basic-shape oscillator an octave down through a gentle ladder low-pass. Category "Bass". */
BuiltSound buildSub (Rand& rand, const Profile& profile);

} // namespace tvl::gen
