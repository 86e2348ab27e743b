/*
 * Builds the keys, bell and effect sounds, each from a few random draws and a fixed recipe of
 * oscillators, filter, envelopes, routes and effects. Keys and bell darken their drawn cutoff by
 * the profile; the effect sounds ignore the profile and split by one draw into riser, impact and
 * sweep. Draws go into locals before the preset is touched, and their order must stay, because the
 * caller goes on with the same random stream.
 */
#include "generator/RoleBuilders.h"

#include "generator/SoundHelpers.h"

#include <utility>

namespace tvl::gen
{

namespace
{
    // Pitch, cutoff and table position all climb with envelope 2, whose attack takes the whole
    // drawn length, while envelope 1 gets half: a length of 8 s gives attacks of 8 s and 4 s.
    // Sustain 1 holds the top until release.
    P buildRiser (Rand& rand)
    {
        const double length = rand.range (4.0, 10.0);
        const double bend = rand.range (0.3, 0.5);
        const char* const table = rand.pick ({ "sync", "harmonic_sweep", "pulse" });
        const double cutoff = rand.range (250.0, 600.0);

        P p;
        p.osc (0, table, 0.1, 0, 0, 0.6, 8, 0.5, 1, 1);
        p.osc (1, "harmonic_sweep", 0.9, 0, 0, 0.4, 4, 0.6, 1, 1);
        p.flt ("svf_lp", cutoff, 0.35, 0, 0);
        p.env (1, 0.5 * length, 1, 1, 1.5, 0.2);
        p.env (2, length, 1, 1, 1.5, 0.1);
        p.mod ("env2", "osc_a_semi", bend);
        // The same bend as on oscillator A keeps the two in tune while they climb.
        p.mod ("env2", "osc_b_semi", bend);
        p.mod ("env2", "flt_cutoff", 0.55);
        p.mod ("env2", "osc_a_pos", 0.8);
        p.lfo (1, "triangle", 6, 0, nullptr);
        p.mod ("lfo1", "osc_a_fine", 0.05);
        p.macro (1, "Tension", { { "flt_reso", 0.4 } });
        p.pha (0.3, 0.7, 0.2, 0.4);
        p.dly (0.25, "1_4", 0.5, 5000);
        p.rev (0.45, 6, 0.9, 8000, 10);
        return p;
    }

    P buildImpact (Rand& rand, double shared)
    {
        const double bend = rand.range (0.3, 0.5);
        // Runs from 1.5 to 5 s; a shared draw of 0.4 gives 2.9 s. Both envelopes decay over this
        // time to sustain 0, so the pitch starts above the note and sinks back to it.
        const double fall = 1.5 + 3.5 * shared;

        P p;
        p.osc (0, "harmonic_sweep", 0.95, 0, 0, 1, 6, 0.5, 1, 1);
        p.flt ("svf_lp", 16000, 0.3, 0, 0);
        p.env (1, 0.005, fall, 0, 0.5, 0.5);
        p.env (2, 0, fall, 0, 0.5, 0.4);
        p.mod ("env2", "osc_a_semi", bend);
        p.mod ("env2", "osc_a_pos", 0.4);
        // The amount is negative because the cutoff already starts at 16000: turning the macro up
        // darkens the sound.
        p.macro (1, "Tone", { { "flt_cutoff", -0.3 } });
        p.dly (0.25, "1_4", 0.45, 5000);
        p.rev (0.45, 5, 0.9, 8000, 10);
        return p;
    }

    P buildSweep (double shared)
    {
        const double rate = 0.05 + 0.25 * shared;
        // The rate spans 0.05 to 0.3. A shared draw of 0.2 gives 0.1 and so "4bar"; a draw of 0.6
        // gives 0.2, which goes to nearestDivision.
        const char* const division = rate < 0.12 ? "4bar" : nearestDivision (rate, 128);

        P p;
        p.osc (0, "harmonic_sweep", 1, 0, 0, 1, 16, 1, 1, 1);
        p.osc (1, "sync", 1, 2, 0, 0.9, 16, 1, 1, 1);
        p.flt ("svf_bp", 1200, 0.6, 0, 0);
        p.env (1, 1.5, 1, 1, 3, 0.3);
        p.lfo (1, "sine", rate, 1, division);
        p.mod ("lfo1", "flt_cutoff", 0.35);
        p.macro (1, "Sweep", { { "flt_cutoff", 0.4 } });
        p.pha (0.5, 0.7, 0.08, 0.6);
        p.rev (0.5, 8, 1, 8000, 10);
        return p;
    }
}

BuiltSound buildKeys (Rand& rand, const Profile& profile)
{
    const double baseCutoff = rand.range (1000.0, 3000.0);
    const double decay = rand.range (0.8, 2.2);
    const double pos = rand.range (0.1, 0.4);
    const double tineLevel = rand.range (0.1, 0.4);
    const double sustain = rand.range (0.1, 0.4);

    P p;
    // Both oscillators get a random phase of 0, where the other sounds here use 1.
    p.osc (0, "basic", pos, 0, 0, 0.7, 1, 0.25, 1, 0);
    p.osc (1, "basic", 0, 1, 0, tineLevel, 1, 0.25, 1, 0);
    p.flt ("svf_lp", darkCutoff (baseCutoff, profile.darkness), 0.1, 0, 0.5);
    p.env (1, 0.002, decay, sustain, 0.35, 0.7);
    p.env (2, 0, 0.3, 0, 0.2, 0.6);
    p.mod ("velocity", "flt_cutoff", 0.25);
    p.mod ("env2", "flt_cutoff", 0.1);
    p.lfo (1, "sine", 4.5, 0, nullptr);
    p.mod ("modwheel", "osc_a_fine", 0.04);
    p.macro (1, "Tine", { { "osc_b_level", 0.35 } });
    p.macro (2, "Bright", { { "flt_cutoff", 0.25 } });
    p.pha (0.25, 0.5, 0.35, 0.3);
    p.cho (0.25, 0.4, 0.6);
    p.rev (0.2, 2, 0.6, 8000, 10);
    return { std::move (p), "Keys" };
}

BuiltSound buildBell (Rand& rand, const Profile& profile)
{
    const double posA = rand.range (0.0, 0.5);
    const int octB = rand.pick ({ 1, 2 });
    const double decay = rand.range (0.4, 2.5);
    const double baseCutoff = rand.range (5000.0, 12000.0);
    const char* const tableB = rand.pick ({ "basic", "harmonic_sweep", "sync" });
    const double posB = rand.range (0.0, 0.6);
    // Adds to the octave shift: octave 1 with -5 puts B 7 semitones above A, octave 2 with 12 puts
    // it 36 above.
    const double semiB = rand.pick ({ 0.0, 7.0, 12.0, 5.0, -5.0 });

    P p;
    p.osc (0, "harmonic_sweep", posA, 0, 0, 0.6, 1, 0.25, 1, 1);
    p.osc (1, tableB, posB, octB, semiB, 0.4, 1, 0.25, 1, 1);
    p.flt ("svf_lp", darkCutoff (baseCutoff, profile.darkness), 0.1, 0, 0.4);
    // The release follows the decay, 2 s giving 1.4 s, so a short bell also ends quickly after the
    // key is let go.
    p.env (1, 0.001, decay, 0, 0.7 * decay, 0.75);
    p.env (2, 0, 0.3, 0, 0.2, 0.6);
    p.mod ("env2", "osc_a_pos", 0.2);
    p.mod ("velocity", "osc_b_level", 0.2);
    p.macro (1, "Shimmer", { { "osc_b_level", 0.3 } });
    p.macro (2, "Tone", { { "osc_a_pos", 0.35 } });
    p.dly (0.25, "1_8d", 0.4, 6000);
    p.rev (0.3, 3, 0.75, 8000, 10);
    return { std::move (p), "Bell" };
}

BuiltSound buildFx (Rand& rand, const Profile&)
{
    // Below 0.45 gives a riser, from there to below 0.7 an impact, the rest a sweep: 0.5 builds an
    // impact. The riser returns before the shared draw and makes its own, so the three kinds take
    // different numbers of draws.
    const double kind = rand.uni();

    if (kind < 0.45)
        return { buildRiser (rand), "FX" };

    // One draw serves both remaining sounds: the impact's fall time or the sweep's rate.
    const double shared = rand.uni();

    if (kind < 0.7)
        return { buildImpact (rand, shared), "FX" };

    return { buildSweep (shared), "FX" };
}

} // namespace tvl::gen
