/*
 * Gives macro 4 its fallback from the effects switched on at that moment, so it must run after the
 * last pass that can add one; distortion counts only when reverb and delay are both off.
 */
#include "generator/FourthMacro.h"

#include "generator/PresetReading.h"

namespace tvl::gen
{

void fallBackFourthMacro (P& p)
{
    if (! p.macroNames[3].empty())
        return;

    const bool reverbOn = isOn (p, "rev_on");
    const bool delayOn = isOn (p, "dly_on");

    if (reverbOn || delayOn)
    {
        MacroTargets targets;

        if (reverbOn)
            targets.emplace_back ("rev_mix", 0.35);

        if (delayOn)
            targets.emplace_back ("dly_mix", 0.3);

        p.macro (4, "Space", targets);
    }
    else if (isOn (p, "dist_on"))
    {
        p.macro (4, "Dirt", { { "dist_drive", 0.4 } });
    }
}

} // namespace tvl::gen
