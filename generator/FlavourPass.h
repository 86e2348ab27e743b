#pragma once

#include "generator/PresetBuilder.h"
#include "generator/Profile.h"
#include "generator/Rand.h"

#include <string>

namespace tvl::gen
{

/** Colours a built sound for its genre: rescales the reverb and delay it has by the profile's space and
    darkness, then, by chances gated on the category, may add reverb, distortion, beat repeat, resonator,
    phaser, sub, an oscillator-A warp with a route, noise, hyper and flanger. The order and number of its
    draws are fixed, since every later draw of the preset depends on them. Any category text is accepted;
    one that is none of the ten categories meets only the beat-repeat chance.
*/
void flavour (Rand& rand, const Profile& profile, P& p, const std::string& category);

} // namespace tvl::gen
