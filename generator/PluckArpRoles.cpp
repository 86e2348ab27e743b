/*
 * Builds pluck and arpeggio sounds on the shared pluck recipe. The pluck draws all of its sound
 * settings; the arp draws fewer and fixes the rest, then replaces the recipe's delay and category
 * and may switch the arpeggiator on. Draws go into locals in a fixed order, since the caller goes
 * on with the same random stream.
 */
#include "generator/RoleBuilders.h"

#include "generator/Recipes.h"
#include "generator/SoundHelpers.h"

#include <utility>

namespace tvl::gen
{

BuiltSound buildPluck (Rand& rand, const Profile& profile)
{
    const char* const table = rand.pick ({ "basic", "pulse", "harmonic_sweep", "vowels" });
    const double pos = rand.range (0.2, 1.0);
    const double baseCutoff = rand.range (300.0, 1500.0);
    const double envAmount = rand.range (0.25, 0.5);
    const double env2Decay = rand.range (0.08, 0.4);
    const double reso = rand.range (0.1, 0.45);
    const int unison = rand.pick ({ 1, 2, 3, 5 });
    const double detune = rand.range (0.1, 0.35);
    // The element type is spelled out because nullptr and a string literal would not deduce one
    // common type.
    const char* const tableB = rand.pick<const char*> ({ nullptr, "basic", "pulse" });
    // Position and octave of B are drawn even without a second table, so later draws do not shift.
    const double posB = rand.pick ({ 1.0, 0.0, 0.6666666666666666 });
    const int octB = rand.pick ({ 0, 1, -1 });
    const double decay = rand.range (0.3, 1.2);
    const double release = rand.range (0.1, 0.4);

    const double cutoff = darkCutoff (baseCutoff, profile.darkness);
    return pluck (table, pos, cutoff, envAmount, env2Decay, reso, unison, detune, tableB, posB, octB,
                  decay, release, "Pluck");
}

BuiltSound buildArp (Rand& rand, const Profile& profile)
{
    const char* const table = rand.pick ({ "basic", "pulse", "sync" });
    const double pos = rand.range (0.3, 1.0);
    const double baseCutoff = rand.range (450.0, 1500.0);
    const double env2Decay = rand.range (0.05, 0.2);
    const double reso = rand.range (0.15, 0.55);
    const int unison = rand.pick ({ 1, 2, 3 });
    const double detune = rand.range (0.1, 0.3);

    const double cutoff = darkCutoff (baseCutoff, profile.darkness);
    // The recipe's result is changed in place from here on: a later write under the same
    // identifier replaces the pluck's value.
    auto [p, category] = pluck (table, pos, cutoff, 0.35, env2Decay, reso, unison, detune, nullptr, 1, 0,
                                0.25, 0.12, "Pluck");
    // A shorter, denser echo than the pluck's, so the repeats fall between the arpeggiated notes.
    p.dly (0.28, "1_16d", 0.45, 4000);
    category = "Arp";

    const double arpChance = rand.uni();

    // A draw of 0.59 switches the arpeggiator on, 0.6 does not. The four settings are drawn only
    // inside this branch, so such a preset uses four more draws before the flavour pass. The
    // category is "Arp" either way.
    if (arpChance < 0.6)
    {
        p.set ("arp_on", V::number (1));
        const char* const mode = rand.pick ({ "up", "updown", "up", "random", "order" });
        p.set ("arp_mode", V::choice (mode));
        // "1_16" fills two of the four entries, which gives it double weight; "up" and 2 octaves
        // are weighted the same way.
        const char* const division = rand.pick ({ "1_16", "1_16", "1_8", "1_16t" });
        p.set ("arp_div", V::choice (division));
        const int octaves = rand.pick ({ 1, 2, 2, 3 });
        p.set ("arp_octaves", V::number (octaves));
        const double gate = rand.range (0.35, 0.8);
        p.set ("arp_gate", V::number (gate));
    }

    return { std::move (p), std::move (category) };
}

} // namespace tvl::gen
