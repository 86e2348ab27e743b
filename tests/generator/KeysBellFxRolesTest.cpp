/*
 * Checks the keys, bell and FX sound builders against their expected random draws and settings. A
 * builder runs on a Rand seeded with a known number, then a second Rand with the same seed repeats
 * the expected draws by hand. Parameters are compared with those values, and the next output of
 * both sources must agree, which catches an added or missing draw. The order of the replayed lines
 * is therefore part of the test: swapping two of them changes the values that follow. Other tests
 * pin fixed settings and show that the FX builder gives the same parameters for opposite profiles.
 */
#include "generator/Profile.h"
#include "generator/Rand.h"
#include "generator/RoleBuilders.h"
#include "generator/SoundHelpers.h"

#include "RoleChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tvl::gen;

// Each draw is replayed from the list of draws on a fresh source: the values must land where the list
// says, and the output after the builder must be the one after the last listed draw.
TEST (KeysRole, TakesItsFiveDrawsInOrder)
{
    for (const auto& profile : extremeProfiles())
    {
        // Forty seeds per profile make it unlikely that a wrong range or swapped draw matches by
        // chance, since the values are compared for exact equality.
        for (std::uint32_t seed = 0; seed < 40; ++seed)
        {
            SCOPED_TRACE (seed);
            Rand rand (seed);
            const auto [p, category] = buildKeys (rand, profile);

            Rand ref (seed);
            const double cutoff = ref.range (1000, 3000);
            const double decay = ref.range (0.8, 2.2);
            const double pos = ref.range (0.1, 0.4);
            const double tineLevel = ref.range (0.1, 0.4);
            const double sustain = ref.range (0.1, 0.4);

            // Five real draws and no pick: exactly ten outputs.
            Rand counted (seed);
            // Each real draw uses two raw outputs, so five draws use ten. Counting raw outputs
            // ties the test to a fixed total, which the replay alone cannot do: it would shift
            // together with the builder if range() used a different number.
            for (int i = 0; i < 10; ++i)
                counted.next();

            // Calling next() advances the source, so the output is stored once and compared with
            // both references.
            const auto following = rand.next();
            EXPECT_EQ (following, ref.next());
            EXPECT_EQ (following, counted.next());
            EXPECT_EQ (category, "Keys");

            // The draw itself does not depend on the profile. Darkness is applied to the drawn
            // cutoff afterwards, so the expected value goes through the same darkCutoff call.
            EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (cutoff, profile.darkness));
            EXPECT_EQ (numberAt (p, "env1_decay"), decay);
            EXPECT_EQ (numberAt (p, "osc_a_pos"), pos);
            EXPECT_EQ (numberAt (p, "osc_b_level"), tineLevel);
            EXPECT_EQ (numberAt (p, "env1_sustain"), sustain);
        }
    }
}

TEST (KeysRole, BuildsATineAnOctaveUpWithItsRoutes)
{
    // One seed and one profile are enough here, because the settings below are constants that no
    // draw is expected to change.
    Rand rand (3);
    const auto [p, category] = buildKeys (rand, profiles().front().profile);

    struct Case { const char* key; double value; };
    const Case numbers[] {
        { "osc_a_level", 0.7 }, { "osc_a_rand_phase", 0 }, { "osc_b_pos", 0 }, { "osc_b_oct", 1 },
        { "osc_b_rand_phase", 0 }, { "flt_reso", 0.1 }, { "flt_keytrack", 0.5 }, { "env1_attack", 0.002 },
        { "env1_release", 0.35 }, { "env2_decay", 0.3 }, { "lfo1_rate", 4.5 }, { "lfo1_retrig", 0 },
        { "lfo1_sync", 0 }, { "pha_mix", 0.25 }, { "pha_feedback", 0.3 }, { "cho_mix", 0.25 },
        { "rev_decay", 2 },
    };

    for (const auto& c : numbers)
        EXPECT_EQ (numberAt (p, c.key), c.value) << c.key;

    EXPECT_EQ (textAt (p, "osc_a_table"), "basic");
    EXPECT_EQ (textAt (p, "osc_b_table"), "basic");
    EXPECT_EQ (textAt (p, "lfo1_shape"), "sine");

    // The count is pinned as well as the routes, so a sixth route would fail even when the five
    // listed ones match. Route numbers start at 1, while macroNames starts at 0.
    EXPECT_EQ (p.modCount, 5);
    expectRoute (p, 1, "velocity", "flt_cutoff", 0.25);
    expectRoute (p, 2, "env2", "flt_cutoff", 0.1);
    expectRoute (p, 3, "modwheel", "osc_a_fine", 0.04);
    expectRoute (p, 4, "macro1", "osc_b_level", 0.35);
    expectRoute (p, 5, "macro2", "flt_cutoff", 0.25);
    EXPECT_EQ (p.macroNames[0], "Tine");
    EXPECT_EQ (p.macroNames[1], "Bright");
    expectKnownParameters (p);
}

TEST (BellRole, TakesItsSevenDrawsInOrder)
{
    for (const auto& profile : extremeProfiles())
    {
        for (std::uint32_t seed = 0; seed < 60; ++seed)
        {
            SCOPED_TRACE (seed);
            Rand rand (seed);
            const auto [p, category] = buildBell (rand, profile);

            Rand ref (seed);
            // The seven draws mix ranges and picks, and they are listed in draw order rather than
            // by oscillator: the decay and cutoff come between the octave and the table of
            // oscillator B.
            const double posA = ref.range (0, 0.5);
            const int octB = ref.pick ({ 1, 2 });
            const double decay = ref.range (0.4, 2.5);
            const double cutoff = ref.range (5000, 12000);
            const char* const tableB = ref.pick ({ "basic", "harmonic_sweep", "sync" });
            const double posB = ref.range (0, 0.6);
            const double semi = ref.pick ({ 0.0, 7.0, 12.0, 5.0, -5.0 });

            EXPECT_EQ (rand.next(), ref.next());
            EXPECT_EQ (category, "Bell");

            EXPECT_EQ (numberAt (p, "osc_a_pos"), posA);
            EXPECT_EQ (numberAt (p, "osc_b_oct"), octB);
            EXPECT_EQ (numberAt (p, "env1_decay"), decay);
            // The release follows the decay and takes no draw of its own: a decay of 2 gives a
            // release of 1.4. The comparison is exact, so a rearranged formula in the builder
            // could fail by a rounding step.
            EXPECT_EQ (numberAt (p, "env1_release"), 0.7 * decay);
            EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (cutoff, profile.darkness));
            EXPECT_EQ (textAt (p, "osc_b_table"), tableB);
            EXPECT_EQ (numberAt (p, "osc_b_pos"), posB);
            EXPECT_EQ (numberAt (p, "osc_b_semi"), semi);

            EXPECT_EQ (textAt (p, "osc_a_table"), "harmonic_sweep");
            EXPECT_EQ (p.modCount, 4);
            expectRoute (p, 1, "env2", "osc_a_pos", 0.2);
            expectRoute (p, 2, "velocity", "osc_b_level", 0.2);
            expectRoute (p, 3, "macro1", "osc_b_level", 0.3);
            expectRoute (p, 4, "macro2", "osc_a_pos", 0.35);
            EXPECT_EQ (textAt (p, "dly_div"), "1_8d");
            EXPECT_EQ (numberAt (p, "rev_decay"), 3);
        }
    }
}

TEST (FxRole, TakesTheDrawsOfItsBranchInOrder)
{
    const Profile profile = profiles().front().profile;
    // These count how often each branch is reached, so that a branch no seed selects cannot pass
    // unnoticed.
    int risers = 0, impacts = 0, sweeps = 0;

    for (std::uint32_t seed = 0; seed < 300; ++seed)
    {
        SCOPED_TRACE (seed);
        Rand rand (seed);
        const auto [p, category] = buildFx (rand, profile);
        EXPECT_EQ (category, "FX");

        Rand ref (seed);
        // The first draw chooses the branch: below 0.45 a riser, from 0.45 up to 0.7 an impact,
        // otherwise a sweep. A kind of 0.5 is therefore an impact. The later draws differ in
        // number and range from branch to branch.
        const double kind = ref.range (0, 1);

        if (kind < 0.45)
        {
            ++risers;
            const double length = ref.range (4, 10);
            const double bend = ref.range (0.3, 0.5);
            const char* const table = ref.pick ({ "sync", "harmonic_sweep", "pulse" });
            const double cutoff = ref.range (250, 600);

            EXPECT_EQ (numberAt (p, "env2_attack"), length);
            // One length sets both attacks: a draw of 8 gives 8 for envelope 2 and 4 for envelope
            // 1.
            EXPECT_EQ (numberAt (p, "env1_attack"), 0.5 * length);
            EXPECT_EQ (textAt (p, "osc_a_table"), table);
            EXPECT_EQ (numberAt (p, "flt_cutoff"), cutoff);
            EXPECT_EQ (numberAt (p, "osc_a_unison"), 8);
            EXPECT_EQ (numberAt (p, "osc_b_unison"), 4);

            EXPECT_EQ (p.modCount, 6);
            // Both oscillators use the same drawn bend, so they keep their interval while the
            // pitch moves.
            expectRoute (p, 1, "env2", "osc_a_semi", bend);
            expectRoute (p, 2, "env2", "osc_b_semi", bend);
            expectRoute (p, 3, "env2", "flt_cutoff", 0.55);
            expectRoute (p, 4, "env2", "osc_a_pos", 0.8);
            expectRoute (p, 5, "lfo1", "osc_a_fine", 0.05);
            expectRoute (p, 6, "macro1", "flt_reso", 0.4);
            EXPECT_EQ (p.macroNames[0], "Tension");
            EXPECT_EQ (numberAt (p, "pha_on"), 1);
            EXPECT_EQ (numberAt (p, "rev_decay"), 6);
        }
        else
        {
            // Impacts and sweeps both take this draw, so it comes before they part. An impact
            // scales it to a fall time and a sweep to an LFO rate.
            const double shared = ref.range (0, 1);

            if (kind < 0.7)
            {
                ++impacts;
                const double bend = ref.range (0.3, 0.5);
                // Maps the shared draw onto 1.5 to 5: a value of 0.4 gives 2.9, used for both
                // envelope decays.
                const double fall = 1.5 + 3.5 * shared;

                EXPECT_EQ (numberAt (p, "env1_decay"), fall);
                EXPECT_EQ (numberAt (p, "env2_decay"), fall);
                EXPECT_EQ (numberAt (p, "flt_cutoff"), 16000);
                EXPECT_FALSE (writes (p, "osc_b_on"));

                EXPECT_EQ (p.modCount, 3);
                expectRoute (p, 1, "env2", "osc_a_semi", bend);
                expectRoute (p, 2, "env2", "osc_a_pos", 0.4);
                expectRoute (p, 3, "macro1", "flt_cutoff", -0.3);
                EXPECT_EQ (p.macroNames[0], "Tone");
                EXPECT_EQ (textAt (p, "dly_div"), "1_4");
            }
            else
            {
                ++sweeps;
                // Maps the shared draw onto 0.05 to 0.3 Hz. A value of 0.4 gives 0.15, below the
                // limit, so "4bar" is expected; 0.8 gives 0.25 and "2bar".
                const double rate = 0.05 + 0.25 * shared;

                EXPECT_EQ (numberAt (p, "lfo1_rate"), rate);
                EXPECT_EQ (numberAt (p, "lfo1_retrig"), 1);
                EXPECT_EQ (numberAt (p, "lfo1_sync"), 1);
                // 4 and 2 bars at 128 beats per minute meet on a log scale at 2.1333 / sqrt (128) Hz.
                EXPECT_EQ (textAt (p, "lfo1_div"), rate < 0.18856 ? "4bar" : "2bar") << rate;
                EXPECT_EQ (textAt (p, "flt_type"), "svf_bp");
                EXPECT_EQ (numberAt (p, "osc_a_unison"), 16);
                EXPECT_EQ (numberAt (p, "osc_b_unison"), 16);
                EXPECT_EQ (numberAt (p, "osc_b_oct"), 2);
                EXPECT_FALSE (writes (p, "dly_on"));

                EXPECT_EQ (p.modCount, 2);
                expectRoute (p, 1, "lfo1", "flt_cutoff", 0.35);
                expectRoute (p, 2, "macro1", "flt_cutoff", 0.4);
                EXPECT_EQ (p.macroNames[0], "Sweep");
            }
        }

        // Checked after the branches rejoin, so it holds each kind to exactly the draws replayed
        // for it.
        EXPECT_EQ (rand.next(), ref.next());
        expectKnownParameters (p);
    }

    EXPECT_GT (risers, 0);
    EXPECT_GT (impacts, 0);
    EXPECT_GT (sweeps, 0);
}

TEST (FxRole, IgnoresTheGenreProfile)
{
    // The second declarator copies the first, so the two profiles differ only in the fields set
    // below.
    Profile dark = profiles().front().profile, bright = dark;
    dark.darkness = 1;
    dark.spread = 1;
    bright.darkness = 0;
    bright.spread = 0;

    for (std::uint32_t seed = 0; seed < 60; ++seed)
    {
        SCOPED_TRACE (seed);
        Rand darkRand (seed), brightRand (seed);
        const auto [darkP, darkCategory] = buildFx (darkRand, dark);
        const auto [brightP, brightCategory] = buildFx (brightRand, bright);

        // This must stop the test on a mismatch: the loop checks only the end of the first
        // container while advancing both iterators, so a shorter second one would be read past its
        // end.
        ASSERT_EQ (darkP.params.size(), brightP.params.size());
        for (auto d = darkP.params.begin(), b = brightP.params.begin(); d != darkP.params.end(); ++d, ++b)
        {
            EXPECT_EQ (d->first, b->first);
            EXPECT_EQ (d->second.num, b->second.num) << d->first;
            EXPECT_EQ (d->second.text, b->second.text) << d->first;
        }
    }
}
