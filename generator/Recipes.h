#pragma once

#include "generator/PresetBuilder.h"

#include <string>
#include <string_view>

namespace tvl::gen
{

/** The shared plucked sound: oscillator A (and B when tableB is not null), a swept low-pass, snap macros,
    and a delay and reverb unless the category is exactly "Bass". Draws nothing.
*/
BuiltSound pluck (std::string_view table, double pos, double cutoff, double envAmt, double env2Decay,
                  double reso, int unison, double detune, const char* tableB, double posB, int octB,
                  double decay, double release, std::string category);

/** The shared detuned-saw sound: a wide oscillator A, a basic-shape oscillator B with half its voices,
    standard macros, chorus, delay and reverb. Draws nothing.
*/
BuiltSound supersaw (int voices, double detune, double cutoff, double attack, double release, int octB,
                     double levelB, double reso, std::string_view table, double pos, std::string category);

} // namespace tvl::gen
