/*
 * Pins down the stab, chord and pad builders draw by draw. A builder runs on one source, and the
 * test repeats the listed draws on a second source with the same seed, then compares the values
 * and the next output of both. This makes the order, the bounds and the candidate lists of the
 * draws part of what is tested, not only the resulting ranges. Further tests cover fixed settings,
 * routes and the way unison follows the profile's spread.
 */
#include "generator/Profile.h"
#include "generator/Rand.h"
#include "generator/RoleBuilders.h"
#include "generator/SoundHelpers.h"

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
    Profile withSpread (double spread)
    {
        // Changes a copy of the first profile, so spread is the only setting that differs between
        // the cases.
        Profile profile = profiles().front().profile;
        profile.spread = spread;
        return profile;
    }
}

// Each draw is replayed from the list of draws on a fresh source: the values must land where the list
// says, and the output after the builder must be the one after the last listed draw.
TEST (StabRole, TakesItsNineDrawsInOrder)
{
    for (const auto& profile : extremeProfiles())
    {
        for (std::uint32_t seed = 0; seed < 60; ++seed)
        {
            SCOPED_TRACE (seed);
            Rand rand (seed);
            const auto [p, category] = buildStab (rand, profile);

            // Starts from the same seed as the builder's source, so both give the same outputs as
            // long as the draws match.
            Rand ref (seed);
            // Each draw has its own statement because C++ does not fix the order in which function
            // arguments are evaluated. Swapping two lines would hand each value the other's
            // outputs. The order inside a pick list matters as well, since the draw selects by
            // position.
            const char* const table = ref.pick ({ "basic", "pulse", "sync", "harmonic_sweep" });
            const double pos = ref.range (0.2, 1);
            const int unison = ref.pick ({ 1, 2, 3, 5 });
            const double detune = ref.range (0.1, 0.4);
            const double cutoff = ref.range (400, 1600);
            const double amount = ref.range (0.25, 0.45);
            const double env2Decay = ref.range (0.06, 0.3);
            const int octB = ref.pick ({ 1, 2, 0 });
            const double release = ref.range (0.1, 0.5);

            // Catches a draw added or dropped at the end of the builder, which the values compared
            // below could miss.
            EXPECT_EQ (rand.next(), ref.next());
            EXPECT_EQ (category, "Stab");

            EXPECT_EQ (textAt (p, "osc_a_table"), table);
            // Exact equality is right here, as both sides come from the same draw and the same
            // arithmetic.
            EXPECT_EQ (numberAt (p, "osc_a_pos"), pos);
            EXPECT_EQ (numberAt (p, "osc_a_unison"), unison);
            EXPECT_EQ (numberAt (p, "osc_a_detune"), detune);
            // The drawn cutoff is the value before darkening, so the profile's darkness has to be
            // applied before comparing.
            EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (cutoff, profile.darkness));
            EXPECT_EQ (numberAt (p, "env2_decay"), env2Decay);
            EXPECT_EQ (numberAt (p, "osc_b_oct"), octB);
            EXPECT_EQ (numberAt (p, "env1_release"), release);

            EXPECT_EQ (p.modCount, 4);
            // The sixth draw has no parameter of its own: it is only visible as the amount of the
            // first route.
            expectRoute (p, 1, "env2", "flt_cutoff", amount);
            expectRoute (p, 2, "macro1", "flt_cutoff", 0.3);
            expectRoute (p, 3, "macro2", "osc_a_pos", 0.4);
            expectRoute (p, 4, "macro3", "osc_a_detune", 0.4);
        }
    }
}

TEST (StabRole, BuildsItsFixedSettings)
{
    Rand rand (7);
    // One seed is enough, because none of the keys below is set by one of the nine listed draws.
    // Where a value depends on the profile, it is checked for the first profile only.
    const auto [p, category] = buildStab (rand, profiles().front().profile);

    struct Case { const char* key; double value; };
    const Case numbers[] {
        { "osc_a_level", 0.65 }, { "osc_b_pos", 1 }, { "osc_b_level", 0.3 }, { "osc_b_unison", 1 },
        { "flt_reso", 0.3 }, { "flt_keytrack", 0.3 }, { "env1_attack", 0.001 }, { "env1_decay", 0.35 },
        { "env1_sustain", 0 }, { "env2_release", 0.1 }, { "dly_mix", 0.16 }, { "dly_feedback", 0.3 },
        { "rev_decay", 1.6 }, { "rev_size", 0.55 },
    };

    for (const auto& c : numbers)
        EXPECT_EQ (numberAt (p, c.key), c.value) << c.key;

    EXPECT_EQ (textAt (p, "osc_b_table"), "basic");
    EXPECT_EQ (textAt (p, "dly_div"), "1_8");
    EXPECT_EQ (p.macroNames[1], "Morph");
    expectKnownParameters (p);
}

TEST (ChordRole, TakesItsSixDrawsInOrderAndPumpsBothOscillators)
{
    for (const auto& profile : extremeProfiles())
    {
        for (std::uint32_t seed = 0; seed < 60; ++seed)
        {
            SCOPED_TRACE (seed);
            Rand rand (seed);
            const auto [p, category] = buildChord (rand, profile);

            Rand ref (seed);
            // The upper bound grows with spread: 9 at 0, 12 at 0.5 and 15 at 1. The draw is a real
            // number and the builder drops its fraction, so 11.9 becomes 11 voices.
            const double voices = ref.range (5, 6 * profile.spread + 9);
            const double detune = ref.range (0.2, 0.45);
            const double cutoff = ref.range (3000, 10000);
            const char* const table = ref.pick ({ "basic", "harmonic_sweep", "pulse" });
            const double pos = ref.range (0.4, 1);
            const double amount = ref.range (0.3, 0.6);

            EXPECT_EQ (rand.next(), ref.next());
            EXPECT_EQ (category, "Chord");

            EXPECT_EQ (numberAt (p, "osc_a_unison"), std::trunc (voices));
            EXPECT_EQ (numberAt (p, "osc_a_detune"), detune);
            EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (cutoff, profile.darkness));
            EXPECT_EQ (textAt (p, "osc_a_table"), table);
            EXPECT_EQ (numberAt (p, "osc_a_pos"), pos);
            EXPECT_EQ (numberAt (p, "env1_attack"), 0.01);
            EXPECT_EQ (numberAt (p, "env1_release"), 0.5);
            EXPECT_EQ (numberAt (p, "osc_b_oct"), 1);
            EXPECT_EQ (numberAt (p, "osc_b_level"), 0.4);
            EXPECT_EQ (numberAt (p, "flt_reso"), 0.15);

            EXPECT_EQ (textAt (p, "lfo1_shape"), "saw_up");
            EXPECT_EQ (numberAt (p, "lfo1_rate"), 2);
            EXPECT_EQ (numberAt (p, "lfo1_retrig"), 0);
            // With sync on, the division sets the tempo of the pumping, and the rate of 2 is
            // expected to be present beside it.
            EXPECT_EQ (numberAt (p, "lfo1_sync"), 1);
            EXPECT_EQ (textAt (p, "lfo1_div"), "1_4");

            // The recipe's five routes come first.
            EXPECT_EQ (p.modCount, 7);
            // Slot 5 holds the last of the recipe's routes; the two pumping routes must follow in
            // slots 6 and 7.
            expectRoute (p, 5, "macro3", "osc_a_detune", 0.4);
            expectRoute (p, 6, "lfo1", "osc_a_level", amount);
            // Oscillator B is pumped by four fifths of A's amount, so a drawn 0.5 gives routes of
            // 0.5 and 0.4.
            expectRoute (p, 7, "lfo1", "osc_b_level", 0.8 * amount);

            EXPECT_EQ (numberAt (p, "cmp_on"), 1);
            EXPECT_EQ (textAt (p, "cmp_mode"), "ott");
            EXPECT_EQ (numberAt (p, "cmp_amount"), 0.5);
            EXPECT_EQ (numberAt (p, "cmp_mix"), 0.5);
        }
    }
}

// The top count of each range needs a draw of exactly 1.0, so it is not expected here.
TEST (ChordRole, VoiceCountFollowsSpreadAndOscBTakesHalf)
{
    struct Case { double spread; int lowest, highest; };
    // The highest counts are one below the upper bounds of 9, 12 and 15, because the fraction is
    // cut off.
    const Case cases[] { { 0, 5, 8 }, { 0.5, 5, 11 }, { 1, 5, 14 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.spread);
        // Both start values lie outside the possible counts, so the first seed replaces them.
        int seenLow = 99, seenHigh = 0;

        for (std::uint32_t seed = 0; seed < 400; ++seed)
        {
            Rand rand (seed);
            const auto [p, category] = buildChord (rand, withSpread (c.spread));
            const int voices = (int) numberAt (p, "osc_a_unison");

            // Integer division rounds down: 5 voices give 2 and 14 give 7. From 5 voices up the
            // half is at least 2, so the floor of 1 does not come into play in these cases.
            EXPECT_EQ (numberAt (p, "osc_b_unison"), std::max (1, voices / 2)) << voices;
            seenLow = std::min (seenLow, voices);
            seenHigh = std::max (seenHigh, voices);
        }

        // Equality, not a bound: the 400 seeds must reach both ends of the range.
        EXPECT_EQ (seenLow, c.lowest);
        EXPECT_EQ (seenHigh, c.highest);
    }
}

TEST (PadRole, TakesItsElevenDrawsInOrder)
{
    for (const auto& profile : extremeProfiles())
    {
        for (std::uint32_t seed = 0; seed < 60; ++seed)
        {
            SCOPED_TRACE (seed);
            Rand rand (seed);
            const auto [p, category] = buildPad (rand, profile);

            // Both tables and positions are drawn before the envelope times, and the octave of
            // oscillator B comes last.
            Rand ref (seed);
            const char* const tableA = ref.pick ({ "basic", "pulse", "vowels", "sync" });
            const double posA = ref.range (0, 0.8);
            const char* const tableB = ref.pick ({ "harmonic_sweep", "vowels", "basic" });
            const double posB = ref.range (0.1, 0.9);
            const double attack = ref.range (0.3, 2.5);
            const double release = ref.range (1.5, 5);
            const double cutoff = ref.range (900, 4000);
            const double rate = ref.range (0.04, 0.4);
            // The upper bound is 6 at spread 0 and 12 at spread 1, and the fraction is dropped as
            // for the chord.
            const double unison = ref.range (4, 6 * profile.spread + 6);
            const double detune = ref.range (0.15, 0.4);
            // The repeated 0 belongs to the list. Without it, -1 and 1 would sit at other
            // positions and the same output would select a different octave.
            const int octB = ref.pick ({ 0, 0, -1, 1 });

            EXPECT_EQ (rand.next(), ref.next());
            EXPECT_EQ (category, "Pad");

            EXPECT_EQ (textAt (p, "osc_a_table"), tableA);
            EXPECT_EQ (numberAt (p, "osc_a_pos"), posA);
            EXPECT_EQ (textAt (p, "osc_b_table"), tableB);
            EXPECT_EQ (numberAt (p, "osc_b_pos"), posB);
            EXPECT_EQ (numberAt (p, "env1_attack"), attack);
            // Derived from the attack without a draw of its own: an attack of 2 s gives env2 3 s.
            // The release, in contrast, is shared unchanged.
            EXPECT_EQ (numberAt (p, "env2_attack"), 1.5 * attack);
            EXPECT_EQ (numberAt (p, "env1_release"), release);
            EXPECT_EQ (numberAt (p, "env2_release"), release);
            EXPECT_EQ (numberAt (p, "flt_cutoff"), darkCutoff (cutoff, profile.darkness));
            EXPECT_EQ (numberAt (p, "lfo1_rate"), rate);
            // The second LFO also takes no draw; at a rate of 0.1 Hz it runs at 0.063 Hz, so the
            // two drift against each other.
            EXPECT_EQ (numberAt (p, "lfo2_rate"), 0.63 * rate);
            EXPECT_EQ (numberAt (p, "osc_a_unison"), std::trunc (unison));
            EXPECT_EQ (numberAt (p, "osc_a_detune"), detune);
            EXPECT_EQ (numberAt (p, "osc_b_detune"), 0.7 * detune);
            EXPECT_EQ (numberAt (p, "osc_b_oct"), octB);
            EXPECT_EQ (numberAt (p, "osc_b_unison"), 4);
        }
    }
}

TEST (PadRole, RoutesItsLfosAndFourMacrosInOrder)
{
    Rand rand (11);
    const auto [p, category] = buildPad (rand, profiles().front().profile);

    // The LFO and envelope routes fill slots 1 to 3 and the macros follow. Macros 3 and 4 move two
    // targets each, which is why four macros take six slots.
    EXPECT_EQ (p.modCount, 9);
    expectRoute (p, 1, "lfo1", "osc_b_pos", 0.25);
    expectRoute (p, 2, "lfo2", "flt_cutoff", 0.06);
    expectRoute (p, 3, "env2", "flt_cutoff", 0.12);
    expectRoute (p, 4, "macro1", "flt_cutoff", 0.3);
    expectRoute (p, 5, "macro2", "osc_a_pos", 0.3);
    expectRoute (p, 6, "macro3", "osc_a_detune", 0.35);
    expectRoute (p, 7, "macro3", "osc_b_detune", 0.35);
    expectRoute (p, 8, "macro4", "osc_b_level", 0.3);
    expectRoute (p, 9, "macro4", "rev_mix", 0.25);

    const std::array<std::string, 4> names { "Bright", "Motion", "Width", "Air" };
    EXPECT_EQ (p.macroNames, names);

    EXPECT_EQ (textAt (p, "lfo1_shape"), "sine");
    EXPECT_EQ (textAt (p, "lfo2_shape"), "triangle");
    EXPECT_EQ (numberAt (p, "lfo1_sync"), 0);
    EXPECT_EQ (numberAt (p, "lfo2_sync"), 0);
    // Free-running LFOs leave the division unset altogether, unlike the synced LFO of the chord.
    EXPECT_EQ (p.params.count ("lfo1_div"), 0u);
    EXPECT_EQ (p.params.count ("lfo2_div"), 0u);
    EXPECT_EQ (numberAt (p, "cho_depth"), 0.6);
    EXPECT_EQ (numberAt (p, "rev_decay"), 5);
    EXPECT_EQ (numberAt (p, "rev_damp"), 7000);
    EXPECT_EQ (numberAt (p, "rev_predelay"), 25);
    expectKnownParameters (p);
}

TEST (PadRole, UnisonFollowsSpread)
{
    struct Case { double spread; int lowest, highest; };
    // With spread 0 the draw lies between 4 and 6, which gives 4 or 5 voices; with spread 1 it
    // reaches up to 12, which gives at most 11 short of a draw of exactly 1.0.
    const Case cases[] { { 0, 4, 5 }, { 1, 4, 11 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.spread);
        int seenLow = 99, seenHigh = 0;

        for (std::uint32_t seed = 0; seed < 400; ++seed)
        {
            Rand rand (seed);
            const auto [p, category] = buildPad (rand, withSpread (c.spread));
            const int unison = (int) numberAt (p, "osc_a_unison");
            seenLow = std::min (seenLow, unison);
            seenHigh = std::max (seenHigh, unison);
        }

        EXPECT_EQ (seenLow, c.lowest);
        EXPECT_EQ (seenHigh, c.highest);
    }
}
