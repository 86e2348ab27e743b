/*
 * Checks the bass sound builders of the generator: which random values each one draws, in which
 * order and range, and where each value ends up in the parameters. For every test seed,
 * buildAndReplay takes a builder and the list of expected draws and gives back the built sound p
 * and the drawn values d, indexed in list order. Parameters, modulation routes and macro names are
 * then compared with values worked out from d. In all roles here a macro has a name exactly when
 * it has a route. Two further tests compare the roles' fixed settings and the cutoffs that ignore
 * darkness.
 */
#include "generator/RoleBuilders.h"
#include "generator/SoundHelpers.h"

#include "ParamCheck.h"
#include "RoleChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace tvl::gen;

namespace
{
    using Names = std::array<std::string, 4>;

    /** The synced LFO rates of wobble and growl, in their pick order, with the divisions of the rate and of
        twice the rate at 140 beats per minute.
    */
    struct SyncedRate { double rate; const char* division; const char* doubledDivision; };
    // A division's rate at 140 beats per minute is 140/60 = 2.33 beats per second divided by its
    // length in beats. An eighth gives 4.67, matched by 4.7, and a dotted eighth gives 2.33 / 0.75
    // = 3.11, matched by 3.1. Rows are looked up by the drawn index, so their order matters.
    constexpr SyncedRate kSyncedRates[] {
        { 1.2, "1_2", "1_4" }, { 2.3, "1_4", "1_8" }, { 4.7, "1_8", "1_16" }, { 9.3, "1_16", "1_32" },
        { 3.1, "1_8d", "1_8t" },
    };
}

TEST (BassRoles, EightOhEightDrawsInOrderAndKeepsItsCutoff)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        // The list fixes order as well as ranges: swapping two draws in the builder shifts what
        // the later ones receive, and the exact comparisons below fail. The drive's upper bound
        // grows with dirt, from 0.4 at dirt 0 to 0.9 at dirt 1.
        const auto [p, d] = buildAndReplay (build808, seed, profile, {
            real (0.4, 2.5), real (0.03, 0.15), real (0.15, 0.5 * profile.dirt + 0.4), pickAmong (4) }, "Bass");

        EXPECT_EQ (numberAt (p, "env1_decay"), d[0]);
        EXPECT_EQ (numberAt (p, "flt_drive"), d[2]);
        // Repeated entries weight the choice: indexes 0 and 1 both give position 0.0, so two of
        // the four picks leave the table at its start.
        EXPECT_EQ (numberAt (p, "osc_a_pos"), entryAt ({ 0.0, 0.0, 0.1, 0.2 }, d[3]));
        EXPECT_EQ (numberAt (p, "osc_a_oct"), -1);
        EXPECT_EQ (numberAt (p, "flt_cutoff"), 1400);

        // The pitch drop comes first; macros 2 and 4 stay free for the flavour pass.
        expectRoutes (p, { { "env2", "osc_a_semi", routeAmount (d[1]) }, { "macro1", "flt_drive", 0.6 },
                           { "macro3", "osc_a_pos", 0.33 }, { "macro3", "flt_cutoff", 0.2 } });
        EXPECT_EQ (p.macroNames, (Names { "Drive", "", "Tone", "" }));
    }
}

TEST (BassRoles, ReeseDrawsInOrder)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        // The position is drawn last, after the table pick, although both belong to the first
        // oscillator. Draw order need not follow the order in which parameters are checked.
        const auto [p, d] = buildAndReplay (buildReese, seed, profile, {
            real (400, 1600), real (0.15, 0.6), real (0.08, 1.2), real (0.2, 0.5 * profile.dirt + 0.4),
            real (0.05, 0.45), pickAmong (4), real (0.3, 0.9) }, "Bass");

        // The expected cutoff is the draw after darkCutoff, not the draw itself. Of the roles
        // here, only 808 and the log drum keep a cutoff that skips this step.
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[0], profile.darkness));
        EXPECT_EQ (numberAt (p, "osc_a_detune"), d[1]);
        // The second oscillator's detune is derived, not drawn: a draw of 0.5 gives 0.3. An extra
        // draw for it would shift the filter and table values that follow.
        EXPECT_EQ (numberAt (p, "osc_b_detune"), 0.6 * d[1]);
        EXPECT_EQ (numberAt (p, "lfo1_rate"), d[2]);
        EXPECT_EQ (numberAt (p, "flt_drive"), d[3]);
        EXPECT_EQ (numberAt (p, "flt_reso"), d[4]);
        EXPECT_EQ (textAt (p, "osc_a_table"), entryAt ({ "basic", "basic", "pulse", "sync" }, d[5]));
        EXPECT_EQ (numberAt (p, "osc_a_pos"), d[6]);
        // This LFO runs free at the drawn rate, so sync is written as 0 and no division may be
        // written at all.
        EXPECT_EQ (numberAt (p, "lfo1_sync"), 0);
        EXPECT_FALSE (writes (p, "lfo1_div"));

        expectRoutes (p, { { "lfo1", "flt_cutoff", 0.08 }, { "lfo1", "osc_a_detune", 0.12 },
                           { "macro1", "flt_cutoff", 0.3 }, { "macro2", "osc_a_pos", 0.4 },
                           { "macro3", "osc_a_detune", 0.4 } });
        EXPECT_EQ (p.macroNames, (Names { "Bright", "Morph", "Width", "" }));
    }
}

TEST (BassRoles, WobbleDrawsInOrderAndSyncsItsLfo)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        // Nine draws, of which the sixth, d[5], sets no parameter directly: it becomes the depth
        // of the LFO's route to the cutoff.
        const auto [p, d] = buildAndReplay (buildWobble, seed, profile, {
            pickAmong (5), pickAmong (4), real (0.2, 0.9), pickAmong (5), real (300, 1200), real (0.25, 0.5),
            real (0.2, 0.6), real (0.3, 0.45 * profile.dirt + 0.5), pickAmong (4) }, "Bass");

        // One pick selects both the free rate and its division, so the two cannot drift apart.
        // Index 2 must give 4.7 together with 1_8.
        const auto& synced = kSyncedRates[(size_t) d[0]];
        EXPECT_EQ (numberAt (p, "lfo1_rate"), synced.rate);
        EXPECT_EQ (numberAt (p, "lfo1_sync"), 1);
        EXPECT_EQ (textAt (p, "lfo1_div"), synced.division);
        EXPECT_EQ (numberAt (p, "lfo1_retrig"), 1);
        EXPECT_EQ (textAt (p, "osc_a_table"), entryAt ({ "basic", "sync", "pulse", "harmonic_sweep" }, d[1]));
        EXPECT_EQ (numberAt (p, "osc_a_pos"), d[2]);
        EXPECT_EQ (textAt (p, "lfo1_shape"), entryAt ({ "sine", "triangle", "square", "saw_down", "saw_up" }, d[3]));
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[4], profile.darkness));
        EXPECT_EQ (numberAt (p, "flt_reso"), d[6]);
        EXPECT_EQ (numberAt (p, "flt_drive"), d[7]);
        EXPECT_EQ (textAt (p, "flt_type"), entryAt ({ "ladder_lp24", "ladder_lp24", "svf_lp", "svf_bp" }, d[8]));

        // Amounts that come from a draw go through routeAmount; the others are constants of the
        // role and must match for all seeds.
        expectRoutes (p, { { "lfo1", "flt_cutoff", routeAmount (d[5]) }, { "lfo1", "osc_a_pos", 0.25 },
                           { "macro1", "flt_cutoff", 0.25 }, { "macro2", "osc_a_pos", 0.5 },
                           { "macro3", "flt_drive", 0.5 }, { "macro3", "flt_reso", 0.3 },
                           { "macro4", "dist_drive", 0.4 } });
        EXPECT_EQ (p.macroNames, (Names { "Depth", "Morph", "Growl", "Dirt" }));
    }
}

TEST (BassRoles, GrowlDrawsInOrderAndSyncsBothLfos)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        // Four picks come before the first real draw, three of them among five entries. Exchanging
        // two of those would still fit the ranges, and only the lookups of rate, shape and filter
        // type below would tell them apart.
        const auto [p, d] = buildAndReplay (buildGrowl, seed, profile, {
            pickAmong (3), pickAmong (5), pickAmong (5), pickAmong (5), real (600, 2000), real (0, 0.8),
            real (0.3, 0.4 * profile.dirt + 0.5), pickAmong (3) }, "Bass");

        const auto& synced = kSyncedRates[(size_t) d[1]];
        EXPECT_EQ (textAt (p, "osc_a_table"), entryAt ({ "vowels", "sync", "harmonic_sweep" }, d[0]));
        EXPECT_EQ (numberAt (p, "lfo1_rate"), synced.rate);
        EXPECT_EQ (textAt (p, "lfo1_div"), synced.division);
        // The second LFO has no rate draw of its own. Doubling a double is exact, so plain
        // equality holds: 4.7 becomes 9.4, with the division taken from the same row.
        EXPECT_EQ (numberAt (p, "lfo2_rate"), 2 * synced.rate);
        EXPECT_EQ (textAt (p, "lfo2_div"), synced.doubledDivision);
        EXPECT_EQ (textAt (p, "lfo2_shape"), "sample_hold");

        for (const char* lfo : { "lfo1_", "lfo2_" })
        {
            // The prefix is a plain C string, so the suffix has to be a std::string for the + to
            // join them.
            EXPECT_EQ (numberAt (p, lfo + std::string ("sync")), 1) << lfo;
            EXPECT_EQ (numberAt (p, lfo + std::string ("retrig")), 1) << lfo;
        }

        EXPECT_EQ (textAt (p, "lfo1_shape"), entryAt ({ "triangle", "sine", "sample_hold", "saw_up", "square" }, d[2]));
        EXPECT_EQ (textAt (p, "flt_type"), entryAt ({ "svf_notch", "svf_bp", "svf_lp", "ladder_lp24", "formant" }, d[3]));
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[4], profile.darkness));
        EXPECT_EQ (numberAt (p, "osc_a_pos"), d[5]);
        EXPECT_EQ (numberAt (p, "flt_drive"), d[6]);
        EXPECT_EQ (textAt (p, "osc_b_table"), entryAt ({ "sync", "basic", "pulse" }, d[7]));

        expectRoutes (p, { { "lfo1", "osc_a_pos", 0.6 }, { "lfo1", "flt_cutoff", 0.3 }, { "lfo2", "osc_b_pos", 0.4 },
                           { "macro1", "osc_a_pos", 0.4 }, { "macro2", "flt_drive", 0.45 },
                           { "macro3", "flt_cutoff", 0.25 }, { "macro4", "dist_drive", 0.45 } });
        EXPECT_EQ (p.macroNames, (Names { "Talk", "Filth", "Formant", "Dirt" }));
    }
}

TEST (BassRoles, AcidDrawsInOrder)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        // The envelope's depth, d[3], is drawn between its decay and the cutoff, and is checked
        // only through the first route below.
        const auto [p, d] = buildAndReplay (buildAcid, seed, profile, {
            real (0.55, 0.92), real (0.2, 0.45 * profile.dirt + 0.5), real (0.08, 0.35), real (0.3, 0.55),
            real (200, 600), pickAmong (3), pickAmong (3) }, "Bass");

        EXPECT_EQ (numberAt (p, "flt_reso"), d[0]);
        EXPECT_EQ (numberAt (p, "flt_drive"), d[1]);
        EXPECT_EQ (numberAt (p, "env2_decay"), d[2]);
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[4], profile.darkness));
        EXPECT_EQ (textAt (p, "osc_a_table"), "basic");
        // The literal is two thirds to full double precision, because the comparison is exact; a
        // shorter 0.6667 would fail.
        EXPECT_EQ (numberAt (p, "osc_a_pos"), entryAt ({ 0.6666666666666666, 0.6666666666666666, 1.0 }, d[5]));
        EXPECT_EQ (numberAt (p, "osc_a_oct"), entryAt ({ -1, -1, 0 }, d[6]));

        expectRoutes (p, { { "env2", "flt_cutoff", routeAmount (d[3]) }, { "velocity", "flt_cutoff", 0.15 },
                           { "macro1", "flt_cutoff", 0.4 }, { "macro2", "flt_reso", 0.15 },
                           { "macro2", "flt_drive", 0.3 }, { "macro3", "osc_a_pos", 0.33 },
                           { "macro4", "dist_drive", 0.45 } });
        EXPECT_EQ (p.macroNames, (Names { "Cutoff", "Squelch", "Saw/Sq", "Dirt" }));
    }
}

TEST (BassRoles, OrganDrawsInOrderWithItsDrawbarAboveTheFundamental)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        const auto [p, d] = buildAndReplay (buildOrgan, seed, profile, {
            pickAmong (2), real (0.2, 0.5), real (0.15, 0.5), real (0, 0.3), real (2500, 7000) }, "Bass");

        EXPECT_EQ (numberAt (p, "osc_a_oct"), -1);
        // The table holds octaves above the first oscillator, which sits at -1. Picks of 1 and 2
        // therefore become 0 and 1 in the parameter.
        EXPECT_EQ (numberAt (p, "osc_b_oct"), entryAt ({ 1, 2 }, d[0]) - 1);
        EXPECT_EQ (numberAt (p, "osc_b_level"), d[1]);
        EXPECT_EQ (numberAt (p, "env1_decay"), d[2]);
        EXPECT_EQ (numberAt (p, "env1_sustain"), d[3]);
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[4], profile.darkness));

        // Only two macros are routed, and the last two names stay empty to match.
        expectRoutes (p, { { "macro1", "osc_b_level", 0.35 }, { "macro2", "flt_cutoff", 0.25 } });
        EXPECT_EQ (p.macroNames, (Names { "Drawbar", "Bright", "", "" }));
    }
}

TEST (BassRoles, LogDrumDrawsInOrderAndDropsBothOscillators)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        const auto [p, d] = buildAndReplay (buildLogDrum, seed, profile, {
            real (0.15, 0.32), real (0.2, 0.7), real (500, 1400), real (0.25, 0.55) }, "Bass");

        EXPECT_EQ (numberAt (p, "env1_decay"), d[1]);
        // The raw draw is expected here, without darkCutoff.
        EXPECT_EQ (numberAt (p, "flt_cutoff"), d[2]);
        EXPECT_EQ (numberAt (p, "flt_reso"), d[3]);

        // Both oscillators get their pitch drop from the same draw, so they fall by equal amounts
        // and keep their interval. A separate draw for the second one would break this and shift
        // all later values.
        expectRoutes (p, { { "env2", "osc_a_semi", routeAmount (d[0]) }, { "env2", "osc_b_semi", routeAmount (d[0]) },
                           { "env2", "flt_cutoff", 0.2 }, { "macro1", "flt_cutoff", 0.25 },
                           { "macro1", "flt_reso", 0.2 }, { "macro2", "osc_b_level", 0.4 },
                           { "macro3", "flt_drive", 0.5 } });
        EXPECT_EQ (p.macroNames, (Names { "Knock", "Woody", "Grit", "" }));
    }
}

TEST (BassRoles, PluckBassDrawsInOrderAndIsAnOctaveDownDryAndSingle)
{
    const auto profile = testProfile();

    for (const auto seed : testSeeds())
    {
        SCOPED_TRACE (seed);
        // The envelope depth d[3] is drawn before the envelope's decay d[4], the reverse of the
        // order in the acid role.
        const auto [p, d] = buildAndReplay (buildPluckBass, seed, profile, {
            pickAmong (2), pickAmong (3), real (250, 700), real (0.25, 0.45), real (0.08, 0.3), real (0.1, 0.5),
            real (0.2, 0.5) }, "Bass");

        EXPECT_EQ (textAt (p, "osc_a_table"), entryAt ({ "basic", "pulse" }, d[0]));
        EXPECT_EQ (numberAt (p, "osc_a_pos"), entryAt ({ 0.6666666666666666, 1.0, 0.5 }, d[1]));
        EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (d[2], profile.darkness));
        EXPECT_EQ (numberAt (p, "env2_decay"), d[4]);
        EXPECT_EQ (numberAt (p, "flt_reso"), d[5]);
        EXPECT_EQ (numberAt (p, "env1_decay"), d[6]);
        EXPECT_EQ (numberAt (p, "env1_release"), 0.25);
        EXPECT_EQ (numberAt (p, "osc_a_unison"), 1);
        EXPECT_EQ (numberAt (p, "osc_a_detune"), 0.2);
        EXPECT_EQ (numberAt (p, "osc_a_oct"), -1);

        // These keys must be missing altogether; writing them with an off or zero value would fail
        // too.
        for (const char* absent : { "osc_b_on", "osc_b_table", "dly_on", "dly_mix", "rev_on", "rev_mix" })
            EXPECT_FALSE (writes (p, absent)) << absent;

        expectRoutes (p, { { "env2", "flt_cutoff", routeAmount (d[3]) }, { "velocity", "flt_cutoff", 0.12 },
                           { "macro1", "flt_cutoff", 0.25 }, { "macro2", "osc_a_pos", 0.35 },
                           { "macro3", "flt_reso", 0.35 } });
        EXPECT_EQ (p.macroNames, (Names { "Snap", "Morph", "Body", "" }));
    }
}

TEST (BassRoles, EachRoleSetsItsOwnVoiceModeAndEffects)
{
    struct Case
    {
        const char* role;
        // All builders share this signature, which lets one loop run them through a plain function
        // pointer. The generator is taken by reference, so drawing advances the caller's state.
        BuiltSound (*builder) (Rand&, const Profile&);
        const char* voiceMode;              // nullptr: voice mode and glide left at their defaults
        double glide;
        std::vector<const char*> effects;   // every module switched on
        // A nullptr skips the check of the mode; it does not demand that the mode is unwritten.
        const char* distMode;
    };

    const Case cases[] {
        { "808", build808, "mono", 0.06, { "dist" }, "soft" },
        { "reese", buildReese, "legato", 0.03, { "dist", "cho", "cmp" }, "tube" },
        { "wobble", buildWobble, "mono", 0.02, { "dist", "cmp" }, "tube" },
        { "growl", buildGrowl, "mono", 0.02, { "dist", "cmp" }, "fold" },
        { "acid", buildAcid, "legato", 0.06, { "dist", "dly" }, "soft" },
        { "organ", buildOrgan, nullptr, 0, { "rev" }, nullptr },
        { "logdrum", buildLogDrum, nullptr, 0, { "dist", "rev" }, "tube" },
        { "pluckbass", buildPluckBass, nullptr, 0, {}, nullptr },
    };

    // The list is wider than what the roles use: from pha onwards no case names a module, so
    // switching one on is caught. A new effect module has to be added here before this test can
    // notice it.
    const char* modules[] { "dist", "cho", "cmp", "dly", "rev", "pha", "fla", "hyp", "fsh", "res", "eq", "frc" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.role);
        // None of the values checked in this test comes from a draw, so one fixed seed serves, and
        // a fresh generator for each role keeps the cases independent of their order.
        Rand rand (5489);
        const auto [p, category] = c.builder (rand, testProfile());

        if (c.voiceMode != nullptr)
        {
            EXPECT_EQ (textAt (p, "voice_mode"), c.voiceMode);
            EXPECT_EQ (numberAt (p, "glide"), c.glide);
        }
        else
        {
            // Roles without a voice mode must leave both keys unwritten rather than write the
            // default values.
            EXPECT_FALSE (writes (p, "voice_mode"));
            EXPECT_FALSE (writes (p, "glide"));
        }

        // Taking each name as a std::string makes the search below compare text. With two C
        // strings it would compare addresses.
        for (const std::string module : modules)
        {
            const bool expected = std::find (c.effects.begin(), c.effects.end(), module) != c.effects.end();
            // Both directions are tested: a listed module must have its switch written, and an
            // unlisted one must not. Only the presence of the key counts here, not its value.
            EXPECT_EQ (writes (p, module + "_on"), expected) << module;
        }

        if (c.distMode != nullptr)
        {
            EXPECT_EQ (textAt (p, "dist_mode"), c.distMode);
        }
    }
}

TEST (BassRoles, EightOhEightAndLogDrumCutoffsIgnoreDarkness)
{
    // Both ends of the darkness range are tried with the same seeds, so a cutoff that reacted to
    // darkness would leave its expected value or range at one of them.
    for (const double darkness : { 0.0, 1.0 })
    {
        SCOPED_TRACE (darkness);
        auto profile = testProfile();
        profile.darkness = darkness;

        for (const auto seed : testSeeds())
        {
            // Each builder gets its own generator from the same seed, so the draws of the first
            // cannot shift those of the second.
            Rand forEight (seed);
            EXPECT_EQ (numberAt (build808 (forEight, profile).first, "flt_cutoff"), 1400);

            Rand forLogDrum (seed);
            // The log drum's cutoff is itself drawn, so only its range can be fixed here: it must
            // stay within 500 to 1400 whatever the darkness.
            const double cutoff = numberAt (buildLogDrum (forLogDrum, profile).first, "flt_cutoff");
            EXPECT_GE (cutoff, 500);
            EXPECT_LE (cutoff, 1400);
        }
    }
}
