/*
 * Checks the pluck and arp builders against a hand-written replay of their random draws. For each
 * seed the builder runs on one source while a second source with the same seed repeats the listed
 * draws, and the stored parameters must match the replayed values. The order of the replay lines
 * is therefore part of the test: moving one shifts the values drawn after it. The last test needs
 * no replay and pins the arp values that stay the same across seeds.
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
TEST (PluckRole, TakesItsThirteenDrawsInOrder)
{
    // Count both outcomes of the second table pick, so that neither branch's checks can pass by
    // never running.
    int withoutB = 0, withB = 0;

    for (const auto& profile : extremeProfiles())
    {
        // The replay draws ignore the profile, so a seed yields the same raw values under all
        // three; only values computed from them, such as the darkened cutoff, can differ.
        for (std::uint32_t seed = 0; seed < 60; ++seed)
        {
            SCOPED_TRACE (seed);
            Rand rand (seed);
            const auto [p, category] = buildPluck (rand, profile);

            Rand ref (seed);
            const char* const table = ref.pick ({ "basic", "pulse", "harmonic_sweep", "vowels" });
            const double pos = ref.range (0.2, 1);
            const double cutoff = ref.range (300, 1500);
            const double amount = ref.range (0.25, 0.5);
            const double env2Decay = ref.range (0.08, 0.4);
            const double reso = ref.range (0.1, 0.45);
            const int unison = ref.pick ({ 1, 2, 3, 5 });
            const double detune = ref.range (0.1, 0.35);
            // A null entry means the sound has no oscillator B. Its position and octave are still
            // drawn below, so there are thirteen draws either way and decay and release keep their
            // place.
            const char* const tableB = ref.pick<const char*> ({ nullptr, "basic", "pulse" });
            const double posB = ref.pick ({ 1.0, 0.0, 0.6666666666666666 });
            const int octB = ref.pick ({ 0, 1, -1 });
            const double decay = ref.range (0.3, 1.2);
            const double release = ref.range (0.1, 0.4);

            // Equal next outputs show that both sources stand at the same position. A pick among
            // three entries may reject outputs and draw again, so the number consumed varies by
            // seed and no fixed count would do.
            EXPECT_EQ (rand.next(), ref.next());
            EXPECT_EQ (category, "Pluck");

            EXPECT_EQ (textAt (p, "osc_a_table"), table);
            EXPECT_EQ (numberAt (p, "osc_a_pos"), pos);
            EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (cutoff, profile.darkness));
            // A route keeps its amount rounded to four decimals, so a draw of 0.31416 is expected
            // as 0.3142. The envelope times below are compared unrounded.
            EXPECT_EQ (numberAt (p, "mod1_amt"), routeAmount (amount));
            EXPECT_EQ (numberAt (p, "env2_decay"), env2Decay);
            EXPECT_EQ (numberAt (p, "flt_reso"), reso);
            EXPECT_EQ (numberAt (p, "osc_a_unison"), unison);
            EXPECT_EQ (numberAt (p, "osc_a_detune"), detune);
            EXPECT_EQ (numberAt (p, "env1_decay"), decay);
            EXPECT_EQ (numberAt (p, "env1_release"), release);

            if (tableB == nullptr)
            {
                ++withoutB;
                EXPECT_FALSE (writes (p, "osc_b_on"));
                EXPECT_FALSE (writes (p, "osc_b_table"));
            }
            else
            {
                ++withB;
                EXPECT_EQ (textAt (p, "osc_b_table"), tableB);
                EXPECT_EQ (numberAt (p, "osc_b_pos"), posB);
                EXPECT_EQ (numberAt (p, "osc_b_oct"), octB);
            }

            EXPECT_EQ (numberAt (p, "dly_on"), 1);
            EXPECT_EQ (numberAt (p, "rev_on"), 1);
            EXPECT_EQ (p.modCount, 5);
        }
    }

    EXPECT_GT (withoutB, 0);
    EXPECT_GT (withB, 0);
}

TEST (ArpRole, DrawsTheArpSettingsOnlyBelowItsChance)
{
    int on = 0, off = 0;

    for (const auto& profile : extremeProfiles())
    {
        for (std::uint32_t seed = 0; seed < 200; ++seed)
        {
            SCOPED_TRACE (seed);
            Rand rand (seed);
            const auto [p, category] = buildArp (rand, profile);

            Rand ref (seed);
            const char* const table = ref.pick ({ "basic", "pulse", "sync" });
            const double pos = ref.range (0.3, 1);
            const double cutoff = ref.range (450, 1500);
            const double env2Decay = ref.range (0.05, 0.2);
            const double reso = ref.range (0.15, 0.55);
            const int unison = ref.pick ({ 1, 2, 3 });
            const double detune = ref.range (0.1, 0.3);
            // The chance is drawn on every build, even when the arp stays off, and it decides how
            // many draws follow.
            const double chance = ref.range (0, 1);

            EXPECT_EQ (category, "Arp");
            EXPECT_EQ (textAt (p, "osc_a_table"), table);
            EXPECT_EQ (numberAt (p, "osc_a_pos"), pos);
            EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (cutoff, profile.darkness));
            EXPECT_EQ (numberAt (p, "env2_decay"), env2Decay);
            EXPECT_EQ (numberAt (p, "flt_reso"), reso);
            EXPECT_EQ (numberAt (p, "osc_a_unison"), unison);
            EXPECT_EQ (numberAt (p, "osc_a_detune"), detune);

            const char* const arpKeys[] { "arp_on", "arp_mode", "arp_div", "arp_octaves", "arp_gate" };

            // The comparison is strict: 0.59 turns the arp on, 0.6 leaves it off. The four
            // settings are drawn only in this branch; drawing them in the other case would put the
            // two sources out of step.
            if (chance < 0.6)
            {
                ++on;
                // Repeated entries act as weights: up has two chances in five, and in the lists
                // below 1_16 and two octaves each have two in four.
                const char* const mode = ref.pick ({ "up", "updown", "up", "random", "order" });
                const char* const division = ref.pick ({ "1_16", "1_16", "1_8", "1_16t" });
                const int octaves = ref.pick ({ 1, 2, 2, 3 });
                const double gate = ref.range (0.35, 0.8);

                EXPECT_EQ (numberAt (p, "arp_on"), 1);
                EXPECT_EQ (textAt (p, "arp_mode"), mode);
                EXPECT_EQ (textAt (p, "arp_div"), division);
                EXPECT_EQ (numberAt (p, "arp_octaves"), octaves);
                EXPECT_EQ (numberAt (p, "arp_gate"), gate);
            }
            else
            {
                ++off;
                for (const char* key : arpKeys)
                    EXPECT_FALSE (writes (p, key)) << key;
            }

            // This has to come after the branch, since the arp settings add draws when the arp is
            // on.
            EXPECT_EQ (rand.next(), ref.next());
        }
    }

    // About 60 % of seeds; 600 seeds keep the share well inside these bounds.
    EXPECT_GT (on, 600 * 0.5);
    EXPECT_LT (on, 600 * 0.7);
    EXPECT_GT (off, 0);
}

TEST (ArpRole, AlwaysCarriesItsOwnDelayOverThePluckSound)
{
    const Profile profile = profiles().front().profile;

    for (std::uint32_t seed = 0; seed < 40; ++seed)
    {
        SCOPED_TRACE (seed);
        Rand rand (seed);
        const auto [p, category] = buildArp (rand, profile);

        struct Case { const char* key; double value; };
        // RecipesTest expects pluck() to store a feedback of 0.38 and the division 1_8d, so 0.45
        // here and 1_16d below tell the arp's delay from that one.
        const Case numbers[] {
            { "dly_on", 1 }, { "dly_mix", 0.28 }, { "dly_feedback", 0.45 }, { "dly_tone", 4000 }, { "dly_sync", 1 },
            { "dly_pingpong", 1 }, { "rev_on", 1 }, { "rev_mix", 0.2 }, { "rev_decay", 2.2 }, { "rev_size", 0.6 },
            { "rev_damp", 8000 }, { "rev_predelay", 10 }, { "mod1_amt", 0.35 }, { "osc_a_level", 0.75 },
            { "env1_decay", 0.25 }, { "env1_release", 0.12 },
        };

        for (const auto& c : numbers)
            EXPECT_EQ (numberAt (p, c.key), c.value) << c.key;

        EXPECT_EQ (textAt (p, "dly_div"), "1_16d");
        EXPECT_FALSE (writes (p, "osc_b_on"));
        EXPECT_EQ (p.modCount, 5);
        EXPECT_EQ (p.macroNames[0], "Snap");
        // Covers the keys not looked up above: a misspelt one, or a choice text its parameter does
        // not offer, fails here.
        expectKnownParameters (p);
    }
}
