/*
 * Builds the bass presets, one function per role. Each draws its random values first, then writes
 * oscillators, filter, envelopes, modulation, macros and effects, and returns the preset with its
 * category. Dirt raises the upper limit of the drive where a role draws one, and darkness alters
 * the cutoff except in the 808 and the log drum. The draws share one generator, so adding,
 * removing or moving one changes the later values for the same seed. The plucked bass hands its
 * values to a shared recipe.
 */
#include "generator/RoleBuilders.h"

#include "generator/Recipes.h"
#include "generator/SoundHelpers.h"

#include <utility>

// Every draw lands in a named local, in the role's fixed order, before any operation uses it:
// argument evaluation order varies between compilers, and one seed must give one preset everywhere.

namespace tvl::gen
{

namespace
{
    // The tempo at which the synced bass LFOs pick their division.
    constexpr double kLfoSyncBpm = 140.0;
}

// A low oscillator with a short fall in pitch at the start of each note. Only the drive depends on
// the profile.
BuiltSound build808 (Rand& rand, const Profile& profile)
{
    const double ampDecay = rand.range (0.4, 2.5);
    const double pitchDrop = rand.range (0.03, 0.15);
    // A dirt of 0 draws from 0.15 to 0.4, a dirt of 1 from 0.15 to 0.9.
    const double drive = rand.range (0.15, 0.5 * profile.dirt + 0.4);
    // 0.0 fills two of the four entries to make the plain position the likeliest.
    const double pos = rand.pick ({ 0.0, 0.0, 0.1, 0.2 });

    P p;
    p.osc (0, "basic", pos, -1, 0, 0.9, 1, 0.25, 1, 0);
    // An 808 keeps its knock in every genre, so its cutoff ignores darkness.
    p.flt ("ladder_lp24", 1400, 0, drive, 0.2);
    p.env (1, 0.001, ampDecay, 0, 0.3, 0.4);
    p.env (2, 0, 0.12, 0, 0.05, 0.6);
    // Envelope 2 decays to a sustain of 0, so the bend dies away and leaves the oscillator at its
    // own pitch. Its decay of 0.12 is shorter than the shortest amplitude decay, 0.4, so the note
    // outlasts the bend.
    p.mod ("env2", "osc_a_semi", pitchDrop);
    p.voice ("mono", 0.06);
    p.macro (1, "Drive", { { "flt_drive", 0.6 } });
    p.macro (3, "Tone", { { "osc_a_pos", 0.33 }, { "flt_cutoff", 0.2 } });
    p.dist ("soft", 0.25, 0.6);
    return { std::move (p), "Bass" };
}

// Two detuned oscillators under a slow LFO that moves the cutoff and the first oscillator's detune
// together.
BuiltSound buildReese (Rand& rand, const Profile& profile)
{
    const double cutoff = rand.range (400.0, 1600.0);
    const double detune = rand.range (0.15, 0.6);
    const double lfoRate = rand.range (0.08, 1.2);
    const double drive = rand.range (0.2, 0.5 * profile.dirt + 0.4);
    const double reso = rand.range (0.05, 0.45);
    const char* table = rand.pick ({ "basic", "basic", "pulse", "sync" });
    const double pos = rand.range (0.3, 0.9);

    P p;
    p.osc (0, table, pos, 0, 0, 0.7, 4, detune, 0.6, 1);
    // The second detune is derived, not drawn, so the two keep their proportion: 0.5 on the first
    // gives 0.3 here.
    p.osc (1, "basic", 0.6666666666666666, -1, 0, 0.6, 2, 0.6 * detune, 0, 1);
    p.flt ("ladder_lp24", darkCutoff (cutoff, profile.darkness), reso, drive, 0.4);
    p.env (1, 0.003, 1, 1, 0.12, 0.6);
    // The null division leaves the LFO unsynced, running at its drawn rate.
    p.lfo (1, "sine", lfoRate, 0, nullptr);
    p.voice ("legato", 0.03);
    p.mod ("lfo1", "flt_cutoff", 0.08);
    p.mod ("lfo1", "osc_a_detune", 0.12);
    // This fills macros 1 to 3, so a further macro for this role belongs in slot 4.
    stdMacros (p, 0.3, "osc_a_pos");
    p.dist ("tube", 0.3, 0.6);
    p.cho (0.2, 0.3, 0.6);
    p.ott (0.35, 0.4);
    return { std::move (p), "Bass" };
}

// The movement comes from LFO 1, which drives both the cutoff and the first oscillator's position.
BuiltSound buildWobble (Rand& rand, const Profile& profile)
{
    // At 140 bpm a quarter note repeats 2.33 times a second, so 2.3 lies beside the quarter, 4.7
    // beside the eighth, 9.3 beside the sixteenth, 1.2 beside the half and 3.1 beside the dotted
    // eighth.
    const double rate = rand.pick ({ 1.2, 2.3, 4.7, 9.3, 3.1 });
    const char* table = rand.pick ({ "basic", "sync", "pulse", "harmonic_sweep" });
    const double pos = rand.range (0.2, 0.9);
    const char* shape = rand.pick ({ "sine", "triangle", "square", "saw_down", "saw_up" });
    const double cutoff = rand.range (300.0, 1200.0);
    const double depth = rand.range (0.25, 0.5);
    const double reso = rand.range (0.2, 0.6);
    const double drive = rand.range (0.3, 0.45 * profile.dirt + 0.5);
    const char* type = rand.pick ({ "ladder_lp24", "ladder_lp24", "svf_lp", "svf_bp" });

    P p;
    p.osc (0, table, pos, 0, 0, 0.8, 3, 0.15, 0.5, 1);
    p.osc (1, "basic", 0, -1, 0, 0.55, 1, 0.25, 1, 0);
    p.flt (type, darkCutoff (cutoff, profile.darkness), reso, drive, 0.3);
    p.env (1, 0.003, 1, 1, 0.1, 0.6);
    // Synced, with the free rate kept for when sync is switched off.
    p.lfo (1, shape, rate, 1, nearestDivision (rate, kLfoSyncBpm));
    // The drawn depth applies to the cutoff alone; the position route below is fixed at 0.25.
    p.mod ("lfo1", "flt_cutoff", depth);
    p.mod ("lfo1", "osc_a_pos", 0.25);
    p.voice ("mono", 0.02);
    p.macro (1, "Depth", { { "flt_cutoff", 0.25 } });
    p.macro (2, "Morph", { { "osc_a_pos", 0.5 } });
    p.macro (3, "Growl", { { "flt_drive", 0.5 }, { "flt_reso", 0.3 } });
    p.dist ("tube", 0.35, 0.7);
    p.ott (0.55, 0.55);
    p.macro (4, "Dirt", { { "dist_drive", 0.4 } });
    return { std::move (p), "Bass" };
}

// Two LFOs move separate parts: the first sweeps table A and the filter, the second steps table B
// at twice the speed.
BuiltSound buildGrowl (Rand& rand, const Profile& profile)
{
    const char* tableA = rand.pick ({ "vowels", "sync", "harmonic_sweep" });
    const double rate = rand.pick ({ 1.2, 2.3, 4.7, 9.3, 3.1 });
    const char* shape = rand.pick ({ "triangle", "sine", "sample_hold", "saw_up", "square" });
    const char* type = rand.pick ({ "svf_notch", "svf_bp", "svf_lp", "ladder_lp24", "formant" });
    const double cutoff = rand.range (600.0, 2000.0);
    const double pos = rand.range (0.0, 0.8);
    const double drive = rand.range (0.3, 0.4 * profile.dirt + 0.5);
    // Drawn last although it belongs with table A; moving it up would change the values drawn in
    // between.
    const char* tableB = rand.pick ({ "sync", "basic", "pulse" });

    // Derived without a draw. A rate of 4.7 gives 9.4, and the division is looked up again for the
    // doubled rate, so both LFOs follow the tempo.
    const double jitterRate = 2.0 * rate;

    P p;
    p.osc (0, tableA, pos, 0, 0, 0.8, 2, 0.12, 0.4, 1);
    p.osc (1, tableB, 0.5, -1, 0, 0.55, 1, 0.25, 1, 1);
    p.flt (type, darkCutoff (cutoff, profile.darkness), 0.6, drive, 0.3);
    p.env (1, 0.002, 1, 1, 0.09, 0.6);
    p.lfo (1, shape, rate, 1, nearestDivision (rate, kLfoSyncBpm));
    p.lfo (2, "sample_hold", jitterRate, 1, nearestDivision (jitterRate, kLfoSyncBpm));
    p.voice ("mono", 0.02);
    p.mod ("lfo1", "osc_a_pos", 0.6);
    p.mod ("lfo1", "flt_cutoff", 0.3);
    p.mod ("lfo2", "osc_b_pos", 0.4);
    p.macro (1, "Talk", { { "osc_a_pos", 0.4 } });
    p.macro (2, "Filth", { { "flt_drive", 0.45 } });
    p.macro (3, "Formant", { { "flt_cutoff", 0.25 } });
    p.dist ("fold", 0.3, 0.5);
    p.ott (0.6, 0.6);
    p.macro (4, "Dirt", { { "dist_drive", 0.45 } });
    return { std::move (p), "Bass" };
}

// One oscillator through a resonant filter that envelope 2 opens on each note.
BuiltSound buildAcid (Rand& rand, const Profile& profile)
{
    const double reso = rand.range (0.55, 0.92);
    const double drive = rand.range (0.2, 0.45 * profile.dirt + 0.5);
    const double sweepDecay = rand.range (0.08, 0.35);
    const double sweepAmount = rand.range (0.3, 0.55);
    // The base cutoff is low because the envelope and velocity routes are added to it; a higher
    // range would leave less room for the sweep.
    const double cutoff = rand.range (200.0, 600.0);
    // The saw's position twice, the square's once.
    const double pos = rand.pick ({ 0.6666666666666666, 0.6666666666666666, 1.0 });
    // -1 fills two of the three entries, so the lower octave is the likelier one.
    const int oct = rand.pick ({ -1, -1, 0 });

    P p;
    p.osc (0, "basic", pos, oct, 0, 0.8, 1, 0.25, 1, 0);
    p.flt ("ladder_lp24", darkCutoff (cutoff, profile.darkness), reso, drive, 0.4);
    p.env (1, 0.001, 0.4, 0.6, 0.06, 0.6);
    p.env (2, 0, sweepDecay, 0, 0.08, 0.7);
    p.mod ("env2", "flt_cutoff", sweepAmount);
    // Adds to the envelope's sweep, so the cutoff also follows how hard a note is played.
    p.mod ("velocity", "flt_cutoff", 0.15);
    p.voice ("legato", 0.06);
    p.macro (1, "Cutoff", { { "flt_cutoff", 0.4 } });
    p.macro (2, "Squelch", { { "flt_reso", 0.15 }, { "flt_drive", 0.3 } });
    p.macro (3, "Saw/Sq", { { "osc_a_pos", 0.33 } });
    p.dist ("soft", 0.35, 0.8);
    p.dly (0.14, "1_16d", 0.4, 3500);
    p.macro (4, "Dirt", { { "dist_drive", 0.45 } });
    return { std::move (p), "Bass" };
}

// Two steady oscillators stand in for drawbars. The filter drive is fixed at 0, so dirt has no
// effect and only darkness matters.
BuiltSound buildOrgan (Rand& rand, const Profile& profile)
{
    const int drawbar = rand.pick ({ 1, 2 });
    const double levelB = rand.range (0.2, 0.5);
    const double decay = rand.range (0.15, 0.5);
    const double sustain = rand.range (0.0, 0.3);
    const double cutoff = rand.range (2500.0, 7000.0);

    P p;
    p.osc (0, "basic", 0, -1, 0, 0.8, 1, 0.25, 1, 0);
    // Drawbar 1 gives octave 0 and drawbar 2 octave 1, which is one or two octaves above the first
    // oscillator at -1.
    p.osc (1, "basic", 1, drawbar - 1, 0, levelB, 1, 0.25, 1, 0);
    p.flt ("svf_lp", darkCutoff (cutoff, profile.darkness), 0.1, 0, 0.4);
    p.env (1, 0.001, decay, sustain, 0.08, 0.6);
    p.macro (1, "Drawbar", { { "osc_b_level", 0.35 } });
    p.macro (2, "Bright", { { "flt_cutoff", 0.25 } });
    p.rev (0.1, 1.2, 0.4, 8000, 10);
    return { std::move (p), "Bass" };
}

// A short drum-like tone. The profile is left unnamed because nothing here depends on the genre.
BuiltSound buildLogDrum (Rand& rand, const Profile&)
{
    const double pitchDrop = rand.range (0.15, 0.32);
    const double decay = rand.range (0.2, 0.7);
    const double cutoff = rand.range (500.0, 1400.0);
    const double reso = rand.range (0.25, 0.55);

    P p;
    p.osc (0, "basic", 0.2, -1, 0, 0.85, 1, 0.25, 1, 0);
    p.osc (1, "harmonic_sweep", 0.25, 0, 0, 0.35, 1, 0.25, 1, 0);
    // The knock must cut through in every genre, so the cutoff is not darkened.
    p.flt ("ladder_lp24", cutoff, reso, 0.3, 0.5);
    p.env (1, 0.001, decay, 0, 0.15, 0.55);
    // A decay of 0.06 ends the knock well before the shortest amplitude decay of 0.2.
    p.env (2, 0, 0.06, 0, 0.05, 0.8);
    p.mod ("env2", "osc_a_semi", pitchDrop);
    // Both oscillators get the same drop, so the octave between them holds while the pitch falls;
    // different amounts would make the interval slide.
    p.mod ("env2", "osc_b_semi", pitchDrop);
    p.mod ("env2", "flt_cutoff", 0.2);
    p.macro (1, "Knock", { { "flt_cutoff", 0.25 }, { "flt_reso", 0.2 } });
    p.macro (2, "Woody", { { "osc_b_level", 0.4 } });
    p.macro (3, "Grit", { { "flt_drive", 0.5 } });
    p.dist ("tube", 0.3, 0.5);
    p.rev (0.08, 0.9, 0.35, 8000, 10);
    return { std::move (p), "Bass" };
}

// Draws the values and leaves the sound itself to the shared `pluck` recipe, then lowers the first
// oscillator.
BuiltSound buildPluckBass (Rand& rand, const Profile& profile)
{
    const char* table = rand.pick ({ "basic", "pulse" });
    // Drawn whichever table was picked, so the number of draws stays the same.
    const double pos = rand.pick ({ 0.6666666666666666, 1.0, 0.5 });
    const double cutoff = rand.range (250.0, 700.0);
    const double sweepAmount = rand.range (0.25, 0.45);
    const double sweepDecay = rand.range (0.08, 0.3);
    const double reso = rand.range (0.1, 0.5);
    const double decay = rand.range (0.2, 0.5);

    const double darkened = darkCutoff (cutoff, profile.darkness);

    // The category "Bass" keeps the recipe dry.
    auto built = pluck (table, pos, darkened, sweepAmount, sweepDecay, reso, 1, 0.2, nullptr, 1, 0, decay, 0.25,
                        "Bass");
    // Written once the recipe has returned, so nothing in the recipe can overwrite the octave.
    built.first.set ("osc_a_oct", V::number (-1));
    return built;
}

} // namespace tvl::gen
