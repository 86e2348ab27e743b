/*
 * Builds the lead sounds: one hands its draws to the shared supersaw recipe, the others assemble a
 * preset directly, and each result carries the category "Lead". Draws come first; where the
 * profile counts, it widens a drawn range or darkens the cutoff. The order of the calls that add
 * routes matters as well, macros included, because mod fills its slots in turn and drops a route
 * once 32 exist.
 */
#include "generator/RoleBuilders.h"

#include "generator/Recipes.h"
#include "generator/SoundHelpers.h"

#include <utility>

// Every draw lands in a named local, in the role's fixed order, before any operation uses it:
// argument evaluation order varies between compilers, and one seed must give one preset everywhere.

namespace tvl::gen
{

BuiltSound buildSupersaw (Rand& rand, const Profile& profile)
{
    // Truncated toward zero: 16 voices only when spread is 1 and the draw reaches its top.
    const int voices = (int) rand.range (5.0, 7.0 * profile.spread + 9.0);
    // The top of the range grows with spread, from 0.3 at spread 0 to 0.55 at spread 1. The
    // profile changes the limits, not how many draws are made.
    const double detune = rand.range (0.2, 0.25 * profile.spread + 0.3);
    const double cutoff = rand.range (4000.0, 14000.0);
    const double attack = rand.range (0.002, 0.04);
    const double release = rand.range (0.2, 0.9);
    const int octB = rand.pick ({ 0, 1, 1, -1 });
    const double levelB = rand.range (0.2, 0.5);
    const double reso = rand.range (0.05, 0.3);
    const char* table = rand.pick ({ "basic", "basic", "harmonic_sweep", "pulse" });
    const double pos = rand.range (0.5, 1.0);

    // darkCutoff is not given rand, so a genre's darkness cannot shift the random stream.
    const double darkened = darkCutoff (cutoff, profile.darkness);

    return supersaw (voices, detune, darkened, attack, release, octB, levelB, reso, table, pos, "Lead");
}

BuiltSound buildMonoLead (Rand& rand, const Profile& profile)
{
    const char* table = rand.pick ({ "basic", "pulse", "sync" });
    const double pos = rand.range (0.2, 0.9);
    const double cutoff = rand.range (1500.0, 7000.0);
    const double reso = rand.range (0.1, 0.5);
    const double vibratoDepth = rand.range (0.0, 0.06);
    const int unison = rand.pick ({ 1, 2, 3 });
    const double detune = rand.range (0.05, 0.25);
    const char* type = rand.pick ({ "ladder_lp24", "ladder_lp12", "svf_lp" });
    // Dirt 0 allows a drive of up to 0.3, dirt 1 up to 0.8.
    const double drive = rand.range (0.0, 0.5 * profile.dirt + 0.3);

    P p;
    p.osc (0, table, pos, 0, 0, 0.7, unison, detune, 1, 1);
    // B stays a single voice an octave down at half of A's level, a steady base under A's detuned
    // unison.
    p.osc (1, "basic", 1, -1, 0, 0.35, 1, 0.25, 1, 1);
    p.flt (type, darkCutoff (cutoff, profile.darkness), reso, drive, 0.4);
    p.env (1, 0.003, 0.8, 0.85, 0.15, 0.6);
    p.env (2, 0, 0.25, 0, 0.1, 0.6);
    // Envelope 2 has no sustain, so it opens the filter at the start of a note and lets it fall
    // back to its resting cutoff over a 0.25 s decay.
    p.mod ("env2", "flt_cutoff", 0.15);
    p.voice ("legato", 0.07);
    p.lfo (1, "sine", 5.2, 0, nullptr);
    p.mod ("modwheel", "osc_a_fine", 0.08);
    p.mod ("lfo1", "osc_a_fine", vibratoDepth);
    stdMacros (p, 0.3, "osc_a_pos");
    p.dly (0.2, "1_8d", 0.35, 5000);
    p.rev (0.15, 1.8, 0.6, 8000, 10);
    return { std::move (p), "Lead" };
}

BuiltSound buildScreech (Rand& rand, const Profile&)
{
    const char* table = rand.pick ({ "sync", "pulse", "basic" });
    const double pos = rand.range (0.3, 0.9);
    const int unison = rand.pick ({ 3, 5, 7 });
    const double detune = rand.range (0.25, 0.6);
    const double drive = rand.range (0.4, 0.85);
    const double cutoff = rand.range (3000.0, 8000.0);
    const double reso = rand.range (0.2, 0.5);

    P p;
    p.osc (0, table, pos, 0, 0, 0.65, unison, detune, 1, 1);
    p.osc (1, "basic", 0.6666666666666666, -1, 0, 0.4, 3, detune, 1, 1);
    // A screech must stay piercing in every genre, so the cutoff is not darkened.
    p.flt ("ladder_lp12", cutoff, reso, drive, 0.3);
    p.env (1, 0.002, 1, 1, 0.2, 0.6);
    p.env (2, 0, 0.3, 0.2, 0.2, 0.6);
    // With envelope 2 sustaining at 0.2, a held note keeps a fifth of this sweep, 0.05 of the
    // 0.25.
    p.mod ("env2", "osc_a_pos", 0.25);
    p.lfo (1, "sine", 5.8, 0, nullptr);
    p.mod ("lfo1", "osc_a_fine", 0.04);
    // These three macros take the place of stdMacros. Calling both would rename them and pile the
    // standard routes on top of these, since naming a macro again does not remove its earlier
    // routes.
    p.macro (1, "Scream", { { "osc_a_pos", 0.35 }, { "flt_drive", 0.3 } });
    p.macro (2, "Bright", { { "flt_cutoff", 0.25 } });
    p.macro (3, "Width", { { "osc_a_detune", 0.35 } });
    p.dist ("hard", 0.35, 0.6);
    p.ott (0.4, 0.4);
    p.rev (0.18, 2, 0.6, 8000, 10);
    return { std::move (p), "Lead" };
}

BuiltSound buildHoover (Rand& rand, const Profile& profile)
{
    const int unison = rand.pick ({ 5, 7, 9 });
    const double detune = rand.range (0.45, 0.85);
    const double bend = rand.range (0.05, 0.25);
    const double cutoff = rand.range (2500.0, 6000.0);
    const int oct = rand.pick ({ 0, -1 });

    P p;
    p.osc (0, "pulse", 0.45, oct, 0, 0.6, unison, detune, 1, 1);
    // B is set relative to A, so it stays an octave below whichever octave was drawn: 0 gives -1,
    // and -1 gives -2. Its detune follows too, 0.6 on A giving 0.42 here.
    p.osc (1, "basic", 0.6666666666666666, oct - 1, 0, 0.45, 3, 0.7 * detune, 1, 1);
    p.flt ("svf_lp", darkCutoff (cutoff, profile.darkness), 0.2, 0.3, 0);
    p.env (1, 0.04, 1, 1, 0.4, 0.6);
    // Jumps to full at once and decays to 0 with a 0.35 s decay. With the negated bend below, the
    // pitch therefore begins under the note and climbs to it; equal amounts keep the octave
    // between the oscillators intact.
    p.env (2, 0, 0.35, 0, 0.2, 0.6);
    // Both oscillators start above pitch and fall onto it together.
    p.mod ("env2", "osc_a_semi", -bend);
    p.mod ("env2", "osc_b_semi", -bend);
    p.lfo (1, "sine", 5.5, 0, nullptr);
    p.mod ("lfo1", "osc_a_pos", 0.15);
    stdMacros (p, 0.25, "osc_a_pos");
    p.cho (0.4, 0.6, 0.6);
    p.dist ("tube", 0.3, 0.5);
    p.rev (0.15, 2, 0.6, 8000, 10);
    return { std::move (p), "Lead" };
}

// The vowel movement comes from three sources that meet on oscillator A's position: LFO 1 at the
// drawn depth, envelope 1 at 0.2 and macro 1 at 0.6. Changing the range of one shifts the balance
// with the others.
BuiltSound buildVocal (Rand& rand, const Profile& profile)
{
    const double lfoRate = rand.range (1.0, 10.0);
    const double pos = rand.range (0.0, 0.9);
    const int unison = rand.pick ({ 1, 2, 3 });
    const double cutoff = rand.range (3000.0, 9000.0);
    const double depth = rand.range (0.1, 0.5);
    const char* shape = rand.pick ({ "triangle", "sine", "square", "sample_hold" });

    P p;
    p.osc (0, "vowels", pos, 0, 0, 0.7, unison, 0.15, 1, 1);
    p.osc (1, "basic", 0, -1, 0, 0.3, 1, 0.25, 1, 1);
    p.flt ("svf_lp", darkCutoff (cutoff, profile.darkness), 0.2, 0, 0);
    p.env (1, 0.01, 0.5, 0.8, 0.25, 0.6);
    // The null division leaves the LFO free-running at the drawn 1 to 10 Hz; retrigger is on here,
    // unlike in the other leads built in place.
    p.lfo (1, shape, lfoRate, 1, nullptr);
    p.mod ("lfo1", "osc_a_pos", depth);
    p.mod ("env1", "osc_a_pos", 0.2);
    p.macro (1, "Vowel", { { "osc_a_pos", 0.6 } });
    p.macro (2, "Bright", { { "flt_cutoff", 0.25 } });
    p.dly (0.2, "1_8d", 0.35, 5000);
    p.rev (0.2, 2, 0.6, 8000, 10);
    return { std::move (p), "Lead" };
}

BuiltSound buildBrass (Rand& rand, const Profile& profile)
{
    const int unison = rand.pick ({ 3, 5, 7 });
    const double detune = rand.range (0.15, 0.4);
    const double cutoff = rand.range (500.0, 1500.0);
    const double swellAttack = rand.range (0.02, 0.25);
    const double swellAmount = rand.range (0.2, 0.4);

    P p;
    p.osc (0, "basic", 0.6666666666666666, 0, 0, 0.65, unison, detune, 1, 1);
    p.osc (1, "pulse", 0.3, -1, 0, 0.35, 1, 0.25, 1, 1);
    p.flt ("svf_lp", darkCutoff (cutoff, profile.darkness), 0.2, 0, 0.4);
    p.env (1, 0.03, 0.8, 0.8, 0.3, 0.6);
    // This attack is drawn from 0.02 to 0.25 s while envelope 1 keeps 0.03 s, so the filter can go
    // on opening well after the note has begun. With an amount of 0.3, the sustain of 0.4 holds an
    // opening of 0.12.
    p.env (2, swellAttack, 0.5, 0.4, 0.3, 0.6);
    p.mod ("env2", "flt_cutoff", swellAmount);
    p.mod ("velocity", "flt_cutoff", 0.1);
    stdMacros (p, 0.3, "osc_a_pos");
    p.cho (0.3, 0.5, 0.6);
    p.rev (0.2, 2.2, 0.6, 8000, 10);
    return { std::move (p), "Lead" };
}

} // namespace tvl::gen
