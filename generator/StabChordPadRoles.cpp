/*
 * Builds the stab, chord and pad sounds. Each builder makes its random draws first and only then
 * assembles the sound, so the order of those draws is part of what a seed means. Stab and pad fill
 * their own P, while chord takes a finished supersaw and adds movement and compression. The genre
 * enters through darkness, which shifts the cutoff, and in chord and pad through spread, which
 * raises the voice limit.
 */
#include "generator/RoleBuilders.h"

#include "generator/Recipes.h"
#include "generator/SoundHelpers.h"

#include <utility>

namespace tvl::gen
{

BuiltSound buildStab (Rand& rand, const Profile& profile)
{
    // Keep the draws in this order, each in its own statement; moving one hands different random
    // outputs to those after it.
    const char* const table = rand.pick ({ "basic", "pulse", "sync", "harmonic_sweep" });
    const double pos = rand.range (0.2, 1.0);
    const int unison = rand.pick ({ 1, 2, 3, 5 });
    const double detune = rand.range (0.1, 0.4);
    const double baseCutoff = rand.range (400.0, 1600.0);
    const double envAmount = rand.range (0.25, 0.45);
    const double env2Decay = rand.range (0.06, 0.3);
    const int octB = rand.pick ({ 1, 2, 0 });
    const double release = rand.range (0.1, 0.5);

    P p;
    p.osc (0, table, pos, 0, 0, 0.65, unison, detune, 1, 1);
    p.osc (1, "basic", 1, octB, 0, 0.3, 1, 0.25, 1, 1);
    // Darkening follows the draw, so the genre scales the cutoff without changing the random
    // sequence: a drawn 1000 becomes 500 at darkness 1.
    p.flt ("svf_lp", darkCutoff (baseCutoff, profile.darkness), 0.3, 0, 0.3);
    p.env (1, 0.001, 0.35, 0, release, 0.7);
    p.env (2, 0, env2Decay, 0, 0.1, 0.6);
    p.mod ("env2", "flt_cutoff", envAmount);
    stdMacros (p, 0.3, "osc_a_pos");
    p.dly (0.16, "1_8", 0.3, 5000);
    p.rev (0.2, 1.6, 0.55, 8000, 10);
    return { std::move (p), "Stab" };
}

BuiltSound buildChord (Rand& rand, const Profile& profile)
{
    // Wider genres stack more voices.
    const double maxVoices = 6.0 * profile.spread + 9.0;
    // The cast drops the fraction, so the upper limit is practically never reached: spread 0 gives
    // 5 to 8 voices, spread 1 gives 5 to 14.
    const int voices = (int) rand.range (5.0, maxVoices);
    const double detune = rand.range (0.2, 0.45);
    const double baseCutoff = rand.range (3000.0, 10000.0);
    const char* const table = rand.pick ({ "basic", "harmonic_sweep", "pulse" });
    const double pos = rand.range (0.4, 1.0);
    const double pumpAmount = rand.range (0.3, 0.6);

    const double cutoff = darkCutoff (baseCutoff, profile.darkness);
    // The recipe derives oscillator B from these values: 11 voices at detune 0.4 give it 5 voices
    // at 0.32.
    auto [p, category] = supersaw (voices, detune, cutoff, 0.01, 0.5, 1, 0.4, 0.15, table, pos, "Chord");
    // A rising saw synced to quarter notes swells both oscillators on every beat, like a sidechain pump.
    p.lfo (1, "saw_up", 2, 0, "1_4");
    // These routes need the levels the recipe has already set for both oscillators. B gets 0.8 of
    // the amount, so a pump of 0.5 moves it by 0.4.
    p.mod ("lfo1", "osc_a_level", pumpAmount);
    p.mod ("lfo1", "osc_b_level", 0.8 * pumpAmount);
    p.ott (0.5, 0.5);
    // Both names are parts of the one object supersaw returned; without the moves they would be
    // copied.
    return { std::move (p), std::move (category) };
}

BuiltSound buildPad (Rand& rand, const Profile& profile)
{
    const char* const tableA = rand.pick ({ "basic", "pulse", "vowels", "sync" });
    const double posA = rand.range (0.0, 0.8);
    const char* const tableB = rand.pick ({ "harmonic_sweep", "vowels", "basic" });
    const double posB = rand.range (0.1, 0.9);
    const double attack = rand.range (0.3, 2.5);
    const double release = rand.range (1.5, 5.0);
    const double baseCutoff = rand.range (900.0, 4000.0);
    const double driftRate = rand.range (0.04, 0.4);
    const double maxUnison = 6.0 * profile.spread + 6.0;
    // Truncated as in buildChord: spread 0 gives 4 or 5 voices, spread 1 gives 4 to 11.
    const int unison = (int) rand.range (4.0, maxUnison);
    const double detune = rand.range (0.15, 0.4);
    // Listing 0 twice makes the same octave come up half the time, and an octave down or up a
    // quarter each.
    const int octB = rand.pick ({ 0, 0, -1, 1 });

    P p;
    p.osc (0, tableA, posA, 0, 0, 0.55, unison, detune, 1, 1);
    // Oscillator B keeps 4 voices whatever the spread, and a narrower detune than A.
    p.osc (1, tableB, posB, octB, 0, 0.45, 4, 0.7 * detune, 1, 1);
    p.flt ("svf_lp", darkCutoff (baseCutoff, profile.darkness), 0.15, 0, 0.3);
    p.env (1, attack, 1.5, 0.9, release, 0.4);
    // The envelope on the cutoff takes half as long again to rise, 3 for an attack of 2, so the
    // tone keeps opening after envelope 1 has peaked.
    p.env (2, 1.5 * attack, 2, 0.5, release, 0.6);
    // Two slow LFOs at a ratio of 0.63 so their drift rarely lines up.
    p.lfo (1, "sine", driftRate, 0, nullptr);
    p.lfo (2, "triangle", 0.63 * driftRate, 0, nullptr);
    p.mod ("lfo1", "osc_b_pos", 0.25);
    p.mod ("lfo2", "flt_cutoff", 0.06);
    p.mod ("env2", "flt_cutoff", 0.12);
    p.macro (1, "Bright", { { "flt_cutoff", 0.3 } });
    p.macro (2, "Motion", { { "osc_a_pos", 0.3 } });
    p.macro (3, "Width", { { "osc_a_detune", 0.35 }, { "osc_b_detune", 0.35 } });
    p.macro (4, "Air", { { "osc_b_level", 0.3 }, { "rev_mix", 0.25 } });
    p.cho (0.35, 0.6, 0.35);
    p.rev (0.4, 5, 0.85, 7000, 25);
    return { std::move (p), "Pad" };
}

} // namespace tvl::gen
