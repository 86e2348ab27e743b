/*
 * Checks the six lead builders: supersaw, mono lead, screech, hoover, vocal and brass. The draw
 * tests hand buildAndReplay a builder, a seed and the expected list of real draws and picks, and
 * get back the built sound with the replayed values. The index into d is the position in that
 * list, so moving an entry means renumbering the checks below it. Real draws are compared directly
 * or through the formula the builder should apply, while picks go through entryAt to find the
 * chosen entry. The remaining tests cover voice counts, an unfiltered cutoff range, and which
 * voice settings and effects a role writes.
 */
#include "generator/RoleBuilders.h"
#include "generator/SoundHelpers.h"

#include "ParamCheck.h"
#include "RoleChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace tvl::gen;

namespace
{
    using Names = std::array<std::string, 4>;

    /** Expects LFO 1 free-running at a fixed rate with the given retrigger. */
    void expectFreeLfo (const P& p, double rateHz, int retrig)
    {
        EXPECT_EQ (numberAt (p, "lfo1_rate"), rateHz);
        EXPECT_EQ (numberAt (p, "lfo1_retrig"), retrig);
        EXPECT_EQ (numberAt (p, "lfo1_sync"), 0);
        // This asks whether the key was written at all, so a division left over from synced use
        // fails even with sync off.
        EXPECT_FALSE (writes (p, "lfo1_div"));
    }
}

TEST (LeadRoles, SupersawDrawsInOrder)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        // Two upper bounds grow with the profile's spread, so they are computed from the same
        // profile the builder receives. At a spread of 0.5 the voice draw runs from 5 to 12.5 and
        // the detune draw from 0.2 to 0.425.
        const auto [p, d] = buildAndReplay (buildSupersaw, seed, profile, {
            real (5, 7 * profile.spread + 9), real (0.2, 0.25 * profile.spread + 0.3), real (4000, 14000),
            real (0.002, 0.04), real (0.2, 0.9), pickAmong (4), real (0.2, 0.5), real (0.05, 0.3), pickAmong (4),
            real (0.5, 1) }, "Lead");

        // The voice count is drawn as a real number and cut down, not rounded: 12.9 gives 12
        // voices. Replaying it as a whole-number pick would use a different kind of draw.
        EXPECT_EQ (numberAt (p, "osc_a_unison"), std::trunc (d[0]));
        EXPECT_EQ (numberAt (p, "osc_a_detune"), d[1]);
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[2], profile.darkness));
        EXPECT_EQ (numberAt (p, "env1_attack"), d[3]);
        EXPECT_EQ (numberAt (p, "env1_release"), d[4]);
        // The entry 1 fills two of the four places on purpose of the list, so the pick must be
        // among four; merging the duplicates would change which octave an index selects.
        EXPECT_EQ (numberAt (p, "osc_b_oct"), entryAt ({ 0, 1, 1, -1 }, d[5]));
        EXPECT_EQ (numberAt (p, "osc_b_level"), d[6]);
        EXPECT_EQ (numberAt (p, "flt_reso"), d[7]);
        EXPECT_EQ (textAt (p, "osc_a_table"), entryAt ({ "basic", "basic", "harmonic_sweep", "pulse" }, d[8]));
        EXPECT_EQ (numberAt (p, "osc_a_pos"), d[9]);

        expectRoutes (p, { { "env2", "flt_cutoff", 0.12 }, { "velocity", "flt_cutoff", 0.1 },
                           { "macro1", "flt_cutoff", 0.25 }, { "macro2", "osc_b_level", 0.4 },
                           { "macro3", "osc_a_detune", 0.4 } });
        // Macro names are compared as a whole array, so the unused fourth slot must be empty too.
        EXPECT_EQ (p.macroNames, (Names { "Bright", "Morph", "Width", "" }));
    }
}

TEST (LeadRoles, SupersawUnisonWidensWithSpread)
{
    struct Case { double spread; int minVoices, maxVoices; };
    // At spread 0 the draw runs from 5 to 9 and is cut to at most 8 below its bound. At spread 1
    // it runs to 16, so 15 is the highest count below the bound.
    const Case cases[] { { 0, 5, 8 }, { 1, 5, 16 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.spread);
        auto profile = testProfile();
        profile.spread = c.spread;
        // Staying inside the limits is not enough, since a constant 5 would pass. The widest count
        // seen shows that the range is really used.
        int widest = 0;

        for (std::uint32_t seed = 0; seed < 400; ++seed)
        {
            Rand rand (seed);
            const auto p = buildSupersaw (rand, profile).first;
            const int voices = (int) numberAt (p, "osc_a_unison");

            EXPECT_GE (voices, c.minVoices);
            EXPECT_LE (voices, c.maxVoices);
            // Integer division rounds down, so 7 voices on oscillator A mean 3 on oscillator B.
            EXPECT_EQ (numberAt (p, "osc_b_unison"), voices / 2);
            widest = std::max (widest, voices);
        }

        // 400 seeds reach the top whole number of the range; 16 needs a draw at its very bound.
        EXPECT_EQ (widest, std::min (c.maxVoices, 15));
    }
}

TEST (LeadRoles, MonoLeadDrawsInOrderWithItsVibrato)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        // The vibrato depth is the fifth draw, taken before the unison pick, although it is only
        // used later as a route amount. The last bound depends on the profile's dirt: at 0.4 the
        // drive draw runs from 0 to 0.5.
        const auto [p, d] = buildAndReplay (buildMonoLead, seed, profile, {
            pickAmong (3), real (0.2, 0.9), real (1500, 7000), real (0.1, 0.5), real (0, 0.06), pickAmong (3),
            real (0.05, 0.25), pickAmong (3), real (0, 0.5 * profile.dirt + 0.3) }, "Lead");

        EXPECT_EQ (textAt (p, "osc_a_table"), entryAt ({ "basic", "pulse", "sync" }, d[0]));
        EXPECT_EQ (numberAt (p, "osc_a_pos"), d[1]);
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[2], profile.darkness));
        EXPECT_EQ (numberAt (p, "flt_reso"), d[3]);
        EXPECT_EQ (numberAt (p, "osc_a_unison"), entryAt ({ 1, 2, 3 }, d[5]));
        EXPECT_EQ (numberAt (p, "osc_a_detune"), d[6]);
        EXPECT_EQ (textAt (p, "flt_type"), entryAt ({ "ladder_lp24", "ladder_lp12", "svf_lp" }, d[7]));
        EXPECT_EQ (numberAt (p, "flt_drive"), d[8]);
        expectFreeLfo (p, 5.2, 0);

        // The lfo1 route carries the drawn depth, so it is passed through routeAmount before
        // comparison. The other amounts are constants.
        expectRoutes (p, { { "env2", "flt_cutoff", 0.15 }, { "modwheel", "osc_a_fine", 0.08 },
                           { "lfo1", "osc_a_fine", routeAmount (d[4]) }, { "macro1", "flt_cutoff", 0.3 },
                           { "macro2", "osc_a_pos", 0.4 }, { "macro3", "osc_a_detune", 0.4 } });
        EXPECT_EQ (p.macroNames, (Names { "Bright", "Morph", "Width", "" }));
    }
}

TEST (LeadRoles, ScreechDrawsInOrder)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        const auto [p, d] = buildAndReplay (buildScreech, seed, profile, {
            pickAmong (3), real (0.3, 0.9), pickAmong (3), real (0.25, 0.6), real (0.4, 0.85), real (3000, 8000),
            real (0.2, 0.5) }, "Lead");

        EXPECT_EQ (textAt (p, "osc_a_table"), entryAt ({ "sync", "pulse", "basic" }, d[0]));
        EXPECT_EQ (numberAt (p, "osc_a_pos"), d[1]);
        EXPECT_EQ (numberAt (p, "osc_a_unison"), entryAt ({ 3, 5, 7 }, d[2]));
        EXPECT_EQ (numberAt (p, "osc_a_detune"), d[3]);
        // Both oscillators share one detune draw. A second draw for oscillator B would shift the
        // cutoff and resonance draws that come after it.
        EXPECT_EQ (numberAt (p, "osc_b_detune"), d[3]);
        EXPECT_EQ (numberAt (p, "flt_drive"), d[4]);
        // The drawn cutoff is expected unchanged, without darkCutoff, unlike in the other lead
        // roles.
        EXPECT_EQ (numberAt (p, "flt_cutoff"), d[5]);
        EXPECT_EQ (numberAt (p, "flt_reso"), d[6]);
        expectFreeLfo (p, 5.8, 0);

        // Macro 1 drives two targets, so there are six routes but only three named macros.
        expectRoutes (p, { { "env2", "osc_a_pos", 0.25 }, { "lfo1", "osc_a_fine", 0.04 },
                           { "macro1", "osc_a_pos", 0.35 }, { "macro1", "flt_drive", 0.3 },
                           { "macro2", "flt_cutoff", 0.25 }, { "macro3", "osc_a_detune", 0.35 } });
        EXPECT_EQ (p.macroNames, (Names { "Scream", "Bright", "Width", "" }));
    }
}

TEST (LeadRoles, ScreechCutoffIgnoresDarkness)
{
    // Tries both ends of the darkness scale. The check is on the range of the draw, 3000 to 8000,
    // so a cutoff pulled outside it by darkness would fail.
    for (const double darkness : { 0.0, 1.0 })
    {
        SCOPED_TRACE (darkness);
        auto profile = testProfile();
        profile.darkness = darkness;

        for (const auto seed : testSeeds())
        {
            Rand rand (seed);
            const double cutoff = numberAt (buildScreech (rand, profile).first, "flt_cutoff");
            EXPECT_GE (cutoff, 3000);
            EXPECT_LE (cutoff, 8000);
        }
    }
}

TEST (LeadRoles, HooverDrawsInOrderWithOscBAnOctaveBelowAndOneSharedFall)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        const auto [p, d] = buildAndReplay (buildHoover, seed, profile, {
            pickAmong (3), real (0.45, 0.85), real (0.05, 0.25), real (2500, 6000), pickAmong (2) }, "Lead");

        // The last pick sets the octave of A, and B follows one below: 0 gives 0 and -1, while -1
        // gives -1 and -2.
        const int oct = entryAt ({ 0, -1 }, d[4]);
        EXPECT_EQ (numberAt (p, "osc_a_oct"), oct);
        EXPECT_EQ (numberAt (p, "osc_b_oct"), oct - 1);
        EXPECT_EQ (numberAt (p, "osc_a_unison"), entryAt ({ 5, 7, 9 }, d[0]));
        EXPECT_EQ (numberAt (p, "osc_a_detune"), d[1]);
        // B's detune is derived from A's draw and takes none of its own: 0.5 on A gives 0.35 on B.
        EXPECT_EQ (numberAt (p, "osc_b_detune"), 0.7 * d[1]);
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[3], profile.darkness));
        expectFreeLfo (p, 5.5, 0);

        // Both oscillators fall onto pitch by the same amount.
        const double fall = routeAmount (-d[2]);
        // The draw is positive, from 0.05 to 0.25, and is negated for the route. These limits pin
        // the sign, so the test does not rest on routeAmount alone.
        EXPECT_GE (fall, -0.25);
        EXPECT_LE (fall, -0.05);
        expectRoutes (p, { { "env2", "osc_a_semi", fall }, { "env2", "osc_b_semi", fall },
                           { "lfo1", "osc_a_pos", 0.15 }, { "macro1", "flt_cutoff", 0.25 },
                           { "macro2", "osc_a_pos", 0.4 }, { "macro3", "osc_a_detune", 0.4 } });
        EXPECT_EQ (p.macroNames, (Names { "Bright", "Morph", "Width", "" }));
    }
}

TEST (LeadRoles, VocalDrawsInOrderWithARetriggeredFreeLfo)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        const auto [p, d] = buildAndReplay (buildVocal, seed, profile, {
            real (1, 10), real (0, 0.9), pickAmong (3), real (3000, 9000), real (0.1, 0.5), pickAmong (4) }, "Lead");

        // The first draw is the LFO rate itself, where the other roles with this check use a
        // constant. Retrigger is on here and off in those roles.
        expectFreeLfo (p, d[0], 1);
        EXPECT_EQ (textAt (p, "osc_a_table"), "vowels");
        EXPECT_EQ (numberAt (p, "osc_a_pos"), d[1]);
        EXPECT_EQ (numberAt (p, "osc_a_unison"), entryAt ({ 1, 2, 3 }, d[2]));
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[3], profile.darkness));
        EXPECT_EQ (textAt (p, "lfo1_shape"), entryAt ({ "triangle", "sine", "square", "sample_hold" }, d[5]));

        // Two sources besides the macro move the table position: the LFO by the drawn depth and
        // envelope 1 by a fixed 0.2.
        expectRoutes (p, { { "lfo1", "osc_a_pos", routeAmount (d[4]) }, { "env1", "osc_a_pos", 0.2 },
                           { "macro1", "osc_a_pos", 0.6 }, { "macro2", "flt_cutoff", 0.25 } });
        EXPECT_EQ (p.macroNames, (Names { "Vowel", "Bright", "", "" }));
    }
}

TEST (LeadRoles, BrassDrawsInOrder)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        const auto [p, d] = buildAndReplay (buildBrass, seed, profile, {
            pickAmong (3), real (0.15, 0.4), real (500, 1500), real (0.02, 0.25), real (0.2, 0.4) }, "Lead");

        EXPECT_EQ (numberAt (p, "osc_a_unison"), entryAt ({ 3, 5, 7 }, d[0]));
        EXPECT_EQ (numberAt (p, "osc_a_detune"), d[1]);
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[2], profile.darkness));
        // The fourth draw sets the attack of envelope 2, which also opens the filter through the
        // first route, by the amount of the fifth draw.
        EXPECT_EQ (numberAt (p, "env2_attack"), d[3]);

        expectRoutes (p, { { "env2", "flt_cutoff", routeAmount (d[4]) }, { "velocity", "flt_cutoff", 0.1 },
                           { "macro1", "flt_cutoff", 0.3 }, { "macro2", "osc_a_pos", 0.4 },
                           { "macro3", "osc_a_detune", 0.4 } });
        EXPECT_EQ (p.macroNames, (Names { "Bright", "Morph", "Width", "" }));
    }
}

TEST (LeadRoles, OnlyMonoLeadSetsAVoiceModeAndEachRoleItsOwnEffects)
{
    struct Case
    {
        const char* role;
        // The builders share this signature, so plain function pointers let one loop run all six
        // roles.
        BuiltSound (*builder) (Rand&, const Profile&);
        std::vector<const char*> effects;   // every module switched on
        // Null means the role has no distortion, and the mode check is then skipped.
        const char* distMode;
    };

    const Case cases[] {
        { "supersaw", buildSupersaw, { "cho", "dly", "rev" }, nullptr },
        { "monolead", buildMonoLead, { "dly", "rev" }, nullptr },
        { "screech", buildScreech, { "dist", "cmp", "rev" }, "hard" },
        { "hoover", buildHoover, { "dist", "cho", "rev" }, "tube" },
        { "vocal", buildVocal, { "dly", "rev" }, nullptr },
        { "brass", buildBrass, { "cho", "rev" }, nullptr },
    };

    // The list also holds modules that no role here expects, such as "pha" and "eq", so switching
    // one of them on by mistake fails the test.
    const char* modules[] { "dist", "cho", "cmp", "dly", "rev", "pha", "fla", "hyp", "fsh", "res", "eq", "frc" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.role);
        Rand rand (5489);
        const auto [p, category] = c.builder (rand, testProfile());
        const bool isMonoLead = std::string (c.role) == "monolead";

        // Comparing with the flag tests both directions: the mono lead must write these keys and
        // the other roles must not.
        EXPECT_EQ (writes (p, "voice_mode"), isMonoLead);
        EXPECT_EQ (writes (p, "glide"), isMonoLead);

        if (isMonoLead)
        {
            EXPECT_EQ (textAt (p, "voice_mode"), "legato");
            EXPECT_EQ (numberAt (p, "glide"), 0.07);
        }

        // Each name is turned into a std::string so that "_on" can be appended and std::find
        // compares text; two const char pointers would be compared by address.
        for (const std::string module : modules)
        {
            // For brass, "cho" is in the list and "cho_on" must be written, while "dly" is not and
            // "dly_on" must be absent.
            const bool expected = std::find (c.effects.begin(), c.effects.end(), module) != c.effects.end();
            EXPECT_EQ (writes (p, module + "_on"), expected) << module;
        }

        if (c.distMode != nullptr)
        {
            EXPECT_EQ (textAt (p, "dist_mode"), c.distMode);
        }
    }
}
