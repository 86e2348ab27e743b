/*
 * Builds the sub bass from a single oscillator, drawing its random values before it assembles the
 * sound.
 */
#include "generator/RoleBuilders.h"

#include "generator/SoundHelpers.h"

#include <utility>

namespace tvl::gen
{

BuiltSound buildSub (Rand& rand, const Profile& profile)
{
    // The repeated 0.0 gives that position half the picks.
    const double pos = rand.pick ({ 0.0, 0.0, 0.1, 0.2 });
    // Dirt raises only the upper limit: 0.25 at dirt 0, 0.85 at dirt 1.
    const double drive = rand.range (0.05, 0.25 + 0.6 * profile.dirt);
    const double release = rand.range (0.04, 0.15);
    const double baseCutoff = rand.range (500.0, 1200.0);
    const double legatoChance = rand.uni();
    const bool legato = legatoChance < 0.5;
    // Glide is drawn only for legato, so that case takes two more outputs. Being the last draw, it
    // cannot shift the values above.
    const double glide = legato ? rand.range (0.0, 0.05) : 0.0;

    P p;
    p.osc (0, "basic", pos, -1, 0, 0.9, 1, 0.25, 1, 0);
    p.flt ("ladder_lp24", darkCutoff (baseCutoff, profile.darkness), 0.05, drive, 0.3);
    p.env (1, 0.002, 1, 1, release, 0.6);
    p.macro (1, "Grit", { { "flt_drive", 0.6 }, { "osc_a_pos", 0.33 } });
    p.macro (2, "Tone", { { "flt_cutoff", 0.3 } });
    p.set ("eq_on", V::number (1)).set ("eq_low", V::number (2));

    if (legato)
        p.voice ("legato", glide);

    return { std::move (p), "Bass" };
}

} // namespace tvl::gen
