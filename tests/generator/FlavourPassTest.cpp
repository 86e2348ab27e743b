/*
 * Checks what flavour does to a builder's finished parameters for a given profile, category and
 * seeded generator. It rescales a reverb or delay that is already on, and makes chance tests that
 * may add effects, noise, a sub or a warp. Two results are compared: the entries left in P, and
 * how many generator outputs were used, since one draw more or less shifts the values drawn after
 * it. The seeds are therefore chosen for the tests they pass or fail, and a change in draw order
 * needs new seeds and new expected numbers.
 */
#include "generator/FlavourPass.h"
#include "generator/SoundHelpers.h"

#include "ParamCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tvl::gen;

namespace
{
    // The tests vary four values and give the remaining fields fixed fillers. The braces fill
    // Profile by position, so the arguments must stay in the order that Profile takes them.
    Profile profileWith (double darkness, double dirt, double space, double glitch)
    {
        return { darkness, dirt, space, 0.5, "warm", "sub:1", glitch };
    }

    /** The number of engine outputs drawn from used since it was seeded with seed. */
    int outputsConsumed (Rand& used, std::uint32_t seed)
    {
        // This takes one more output from used, which the result does not count. After 13 outputs,
        // following is the 14th, and the reference meets it once 13 others have gone by, so the
        // result is 13.
        const auto following = used.next();
        Rand reference (seed);

        // The first equal output ends the search, and a distance above 255 gives -1. The largest
        // count expected in these tests is 56, well inside that limit.
        for (int consumed = 0; consumed < 256; ++consumed)
            if (reference.next() == following)
                return consumed;

        return -1;
    }

    // Stands in for what a builder leaves behind before the pass. It takes numbers alone; a choice
    // has to be added with set.
    P withNumbers (std::initializer_list<std::pair<const char*, double>> numbers)
    {
        P p;
        for (const auto& [id, value] : numbers)
            p.set (id, V::number (value));
        return p;
    }

    /** One expected entry of a builder's map: a number, or a choice when text is set. */
    struct Entry
    {
        const char* id;
        // Ignored when text is set; such rows carry 0 here as a filler.
        double number;
        const char* text = nullptr;
    };

    void expectExactly (const P& p, const std::vector<Entry>& expected)
    {
        // The ids in a list are distinct, so an equal size together with a match for each row
        // leaves no room for an unlisted entry.
        EXPECT_EQ (p.params.size(), expected.size());

        for (const auto& e : expected)
        {
            SCOPED_TRACE (e.id);

            if (e.text != nullptr)
            {
                EXPECT_EQ (textAt (p, e.id), e.text);
            }
            else if (std::string (e.id) == "rev_damp")
            {
                EXPECT_DOUBLE_EQ (numberAt (p, e.id), e.number);   // exp2 owns the last bit of a darkened value
            }
            else
            {
                EXPECT_EQ (numberAt (p, e.id), e.number);
            }
        }
    }

    /** The first seed whose first eight chance draws all fail a 0.35 test, so that only the profile decides. */
    std::uint32_t seedFailingEveryFixedChance()
    {
        // The loop has no upper limit and ends when a seed fits. For uniform draws the chance is
        // 0.65 to the eighth power, about 0.032, so roughly one seed in 31 does.
        for (std::uint32_t seed = 1;; ++seed)
        {
            // The generator restarts for each seed, so the eight draws are the ones a flavour call
            // with that seed would meet first.
            Rand rand (seed);
            bool allFail = true;

            for (int i = 0; i < 8; ++i)
            {
                const double u = rand.uni();
                allFail = allFail && u >= 0.35;
            }

            if (allFail)
                return seed;
        }
    }
}

TEST (FlavourPass, EachCategoryMakesItsChanceTestsAndBracketedOnesOnlyWhenTheEffectIsOff)
{
    // Space, dirt and glitch 0 fail the profile's chances; the seed fails every fixed one.
    const auto profile = profileWith (0.5, 0, 0, 0);
    // Eight failing draws are enough, because no category below makes more than seven tests.
    const auto seed = seedFailingEveryFixedChance();

    struct Case { const char* category; int testsWhenOff, testsWhenOn; };
    // The first count is for an empty builder, the second for one with reverb, distortion and
    // phaser on. A Lead drops from 7 to 4 because all three tests are skipped, while FX stays at
    // 2. The last two rows match no category, "bass" because of its case, and make one test.
    const Case cases[] {
        { "Bass", 4, 3 }, { "Lead", 7, 4 }, { "Pad", 7, 5 }, { "Pluck", 3, 2 }, { "Keys", 4, 2 }, { "Chord", 3, 2 },
        { "Stab", 4, 2 }, { "Arp", 2, 1 }, { "Bell", 3, 2 }, { "FX", 2, 2 }, { "bass", 1, 1 }, { "", 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.category);

        Rand fresh (seed);
        P dry;
        flavour (fresh, profile, dry, c.category);
        // A chance test costs two outputs, so a Bass with its four tests uses 8. A passing test
        // would draw further values and break the count.
        EXPECT_EQ (outputsConsumed (fresh, seed), 2 * c.testsWhenOff);
        EXPECT_TRUE (dry.params.empty());

        Rand again (seed);
        // The reverb is on here and so is rescaled, but the count is still two per test: rescaling
        // draws nothing.
        auto wet = withNumbers ({ { "rev_on", 1 }, { "dist_on", 1 }, { "pha_on", 1 } });
        flavour (again, profile, wet, c.category);
        EXPECT_EQ (outputsConsumed (again, seed), 2 * c.testsWhenOn);
    }
}

TEST (FlavourPass, ALeadPassingEveryTestGetsEveryEffect)
{
    // 8 chance draws, 4 picks (6 outputs with their rejections) and 17 further reals; the warp lands on
    // the sub's FM with no sub running, so a silent sub is switched on at the note's octave.
    const std::uint32_t seed = 48209;
    Rand rand (seed);
    P p;
    flavour (rand, profileWith (0.5, 0.95, 0.75, 0.6), p, "Lead");

    // The 8 chance draws and 17 further reals take two outputs each, which is 50, and the picks
    // add 6.
    EXPECT_EQ (outputsConsumed (rand, seed), 56);
    EXPECT_EQ (p.modCount, 1);
    // The added reverb follows the profile rather than the draws: space 0.75 gives mix 0.2875 and
    // decay 3.75, against 0.35 and 4.5 at space 1 in a later test. Its damping is 8000 * exp2
    // (-0.25), about 6727, at darkness 0.5.
    expectExactly (p, {
        { "dist_drive", 0.6394830224919741 }, { "dist_mix", 0.6274569138235649 }, { "dist_mode", 0, "soft" },
        { "dist_on", 1 }, { "dist_tone", 12000 }, { "fla_feedback", 0.43916824286083156 },
        { "fla_mix", 0.20537999486067737 }, { "fla_on", 1 }, { "fla_rate", 0.09332017326366734 },
        { "frc_chance", 0.2708653352569234 }, { "frc_grid", 0, "1_16" }, { "frc_mix", 1 },
        { "frc_on", 1 }, { "frc_pitch", 0.3149981540387049 }, { "frc_repeat", 0, "1_16" },
        { "frc_reverse", 0.24674228402734805 }, { "hyp_detune", 0.20457249758627785 }, { "hyp_mix", 0.405499340419591 },
        { "hyp_on", 1 }, { "hyp_size", 0.4030177371225013 }, { "mod1_amt", 0.168 },
        { "mod1_dst", 0, "osc_a_warp1_amt" }, { "mod1_src", 0, "env2" }, { "osc_a_warp1", 0, "fm_sub" },
        { "osc_a_warp1_amt", 0.42274256717285696 }, { "pha_depth", 0.7 }, { "pha_feedback", 0.285504309487251 },
        { "pha_mix", 0.36486267959360275 }, { "pha_on", 1 }, { "pha_rate", 0.08007017333239443 },
        { "rev_damp", 6727.171322029716 }, { "rev_decay", 3.75 }, { "rev_mix", 0.2875 },
        { "rev_on", 1 }, { "rev_predelay", 10 }, { "rev_size", 0.6 },
        { "sub_level", 0 }, { "sub_oct", 0 }, { "sub_on", 1 },
    });
}

TEST (FlavourPass, APadSpendsThePassingBeatRepeatDrawWithoutTheEffect)
{
    // The builder's reverb has no damping, so the rescale darkens the 8000 Hz fallback.
    const std::uint32_t seed = 51548;
    Rand rand (seed);
    auto p = withNumbers ({ { "rev_on", 1 }, { "rev_mix", 0.4 }, { "rev_decay", 5 } });
    flavour (rand, profileWith (0.3, 0.5, 0.6, 1.0), p, "Pad");

    EXPECT_EQ (outputsConsumed (rand, seed), 42);
    // No frc_ entry may appear although glitch is 1. The builder's reverb is scaled at space 0.6:
    // the mix by 1.1, from 0.4 to 0.44, and the decay by 1.18, from 5 to 5.9.
    expectExactly (p, {
        { "fla_feedback", 0.3488910573315285 }, { "fla_mix", 0.43831640972279795 }, { "fla_on", 1 },
        { "fla_rate", 0.12272224902954473 }, { "hyp_detune", 0.48471783043181005 }, { "hyp_mix", 0.318810191273715 },
        { "hyp_on", 1 }, { "hyp_size", 0.585098945230148 }, { "noise_level", 0.14336727665735027 },
        { "noise_on", 1 }, { "noise_type", 0, "white" }, { "pha_depth", 0.7 },
        { "pha_feedback", 0.39261643799252777 }, { "pha_mix", 0.3452304563497659 }, { "pha_on", 1 },
        { "pha_rate", 0.36081199273040365 }, { "res_bright", 0.4412499833295283 }, { "res_decay", 0.6191529963922235 },
        { "res_mix", 0.37636409360638584 }, { "res_octave", 0, "down" }, { "res_on", 1 },
        { "res_spread", 0.1743154432800113 }, { "rev_damp", 8282.11939073102 }, { "rev_decay", 5.8999999999999995 },
        { "rev_mix", 0.44000000000000006 }, { "rev_on", 1 },
    });
}

TEST (FlavourPass, EffectsAlreadyOnAreRescaledForAnyCategoryText)
{
    const auto profile = profileWith (0.2, 0.9, 0.75, 0.6);
    // A function rather than a shared object, because flavour changes the builder it is given and
    // both blocks need the same start.
    const auto builtWet = [] { return withNumbers ({ { "rev_on", 1 }, { "rev_mix", 0.5 }, { "rev_decay", 4 },
                                                     { "rev_damp", 6000 }, { "dly_on", 1 }, { "dly_mix", 0.3 } }); };

    // An FX sound never gets a reverb of its own, yet has its builder's reverb rescaled.
    {
        const std::uint32_t seed = 2;
        Rand rand (seed);
        auto p = builtWet();
        flavour (rand, profile, p, "FX");

        EXPECT_EQ (outputsConsumed (rand, seed), 17);
        // The delay mix is scaled by 1.35 at space 0.75, so 0.3 becomes 0.405. The reverb mix
        // would reach 0.625 and stops at its cap of 0.6.
        expectExactly (p, {
            { "dly_mix", 0.405 }, { "dly_on", 1 }, { "frc_chance", 0.38693265274339717 },
            { "frc_grid", 0, "1_16" }, { "frc_mix", 1 }, { "frc_on", 1 },
            { "frc_pitch", 0.16026821818905507 }, { "frc_repeat", 0, "1_16" }, { "frc_reverse", 0.293899638525706 },
            { "noise_level", 0.09494820159580386 }, { "noise_on", 1 }, { "noise_type", 0, "white" },
            { "rev_damp", 6892.190129982209 }, { "rev_decay", 5.2 }, { "rev_mix", 0.6 },
            { "rev_on", 1 },
        });
    }

    // A text that is no category meets only the beat repeat, whatever the dirt.
    {
        const std::uint32_t seed = 2;
        Rand rand (seed);
        auto p = builtWet();
        flavour (rand, profileWith (0.5, 0.9, 0.5, 1.0), p, "bass");

        EXPECT_EQ (outputsConsumed (rand, seed), 10);
        // The beat-repeat values equal those of the FX block, which uses the same seed, so for FX
        // these draws come before the ones for the noise. At space 0.5 the reverb mix keeps its
        // 0.5, because its factor is then 1.
        expectExactly (p, {
            { "dly_mix", 0.33 }, { "dly_on", 1 }, { "frc_chance", 0.38693265274339717 },
            { "frc_grid", 0, "1_16" }, { "frc_mix", 1 }, { "frc_on", 1 },
            { "frc_pitch", 0.16026821818905507 }, { "frc_repeat", 0, "1_16" }, { "frc_reverse", 0.293899638525706 },
            { "rev_damp", 5045.378491522287 }, { "rev_decay", 4.4 }, { "rev_mix", 0.5 },
            { "rev_on", 1 },
        });
    }
}

TEST (FlavourPass, RescalingCapsAndClampsTheBuildersValues)
{
    // Marks a value the builder never set, so that the pass has to use its own fallback. It must
    // be tested with isnan, as NaN compares unequal even to itself.
    const double missing = std::numeric_limits<double>::quiet_NaN();

    struct Case { double darkness, space; const char* onKey; const char* key; double built, expected; };
    // The expected numbers fit these factors: 0.5 + space for the reverb mix, 0.7 + 0.8 * space
    // for its decay, 0.6 + space for the delay mix, and exp2 (0.5 - 1.5 * darkness) for the
    // damping. A decay of 20 at space 0.5 would be 22 and is capped at 20. A damping of 1500 at
    // darkness 0.85 would be about 877 and is raised to 1000. Unset values start from 0.25, 2.5,
    // 0.2 and 8000.
    const Case cases[] {
        { 0.4, 0.75, "rev_on", "rev_mix", 0.5, 0.6 },
        { 0.4, 0.5, "rev_on", "rev_mix", missing, 0.25 },
        { 0.4, 0.5, "rev_on", "rev_decay", 15, 16.5 },
        { 0.4, 0.5, "rev_on", "rev_decay", 20, 20 },
        { 0.4, 0.5, "rev_on", "rev_decay", missing, 2.75 },
        { 0.85, 0.5, "rev_on", "rev_damp", missing, 8000 * std::exp2 (-0.775) },
        { 0.85, 0.5, "rev_on", "rev_damp", 1500, 1000 },
        { 0.2, 0.5, "rev_on", "rev_damp", 16000, 16000 * std::exp2 (0.2) },
        { 0.2, 0.5, "rev_on", "rev_damp", 20000, 20000 },
        { 0.4, 0.75, "dly_on", "dly_mix", 0.5, 0.45 },
        { 0.4, 0.4, "dly_on", "dly_mix", missing, 0.2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.key) + " " + std::to_string (c.built));

        auto p = withNumbers ({ { c.onKey, 1 } });
        if (! std::isnan (c.built))
            p.set (c.key, V::number (c.built));

        // The case reads its own key alone, so it does not matter which other chance tests this
        // seed passes.
        Rand rand (7);
        flavour (rand, profileWith (c.darkness, 0, c.space, 0), p, "Bass");
        EXPECT_DOUBLE_EQ (numberAt (p, c.key), c.expected);
    }
}

TEST (FlavourPass, OnlyANumberAboveOneHalfCountsAsOn)
{
    // The limit itself counts as off, and so does any text, even one that reads "on".
    const V offValues[] { V::number (0.5), V::choice ("on") };

    for (const auto& off : offValues)
    {
        SCOPED_TRACE (off.isText ? "text" : "0.5");

        // Not rescaled, and a melodic category makes the add-reverb test, which space 1 always passes.
        P bass;
        bass.set ("rev_on", off).set ("rev_mix", V::number (0.5));
        Rand bassRand (3);
        flavour (bassRand, profileWith (0.4, 0, 1, 0), bass, "Bass");
        // Were the reverb taken as on, space 1 would scale this mix up to the 0.6 cap.
        EXPECT_EQ (numberAt (bass, "rev_mix"), 0.5);

        P pluck;
        pluck.set ("rev_on", off).set ("rev_mix", V::number (0.5));
        Rand pluckRand (3);
        flavour (pluckRand, profileWith (0.4, 0, 1, 0), pluck, "Pluck");
        EXPECT_EQ (numberAt (pluck, "rev_on"), 1);
        // The added reverb replaces the mix of 0.5 that was already there, and its on switch
        // replaces even a text value.
        EXPECT_EQ (numberAt (pluck, "rev_mix"), 0.35);
        EXPECT_EQ (numberAt (pluck, "rev_decay"), 4.5);
        EXPECT_EQ (numberAt (pluck, "rev_size"), 0.6);
        // The new reverb's damping is the 8000 Hz base passed through darkCutoff with the
        // profile's darkness.
        EXPECT_DOUBLE_EQ (numberAt (pluck, "rev_damp"), darkCutoff (8000, 0.4));
        EXPECT_EQ (numberAt (pluck, "rev_predelay"), 10);
    }
}

TEST (FlavourPass, WarpOntoTheSubsFmKeepsARunningSub)
{
    // Seed 48 with dirt and glitch 0: the sub's chance fails, the warp picks "fm_sub", its route chance fails.
    const std::uint32_t seed = 48;
    const auto profile = profileWith (0.5, 0, 0.5, 0);

    Rand rand (seed);
    P silent;
    flavour (rand, profile, silent, "Bass");
    // Four chance tests take 8 outputs, the warp pick 1, its amount 2 and its route chance 2,
    // which makes 13.
    EXPECT_EQ (outputsConsumed (rand, seed), 13);
    expectExactly (silent, {
        { "osc_a_warp1", 0, "fm_sub" }, { "osc_a_warp1_amt", 0.2960117705709997 }, { "sub_level", 0 },
        { "sub_oct", 0 }, { "sub_on", 1 },
    });

    Rand again (seed);
    // Level and octave both differ from the 0 that a switched-on sub gets, so an overwrite would
    // show.
    auto running = withNumbers ({ { "sub_on", 1 }, { "sub_level", 0.5 }, { "sub_oct", -2 } });
    flavour (again, profile, running, "Bass");
    EXPECT_EQ (textAt (running, "osc_a_warp1"), "fm_sub");
    EXPECT_EQ (numberAt (running, "sub_level"), 0.5);
    EXPECT_EQ (numberAt (running, "sub_oct"), -2);
}

TEST (FlavourPass, AFullModulationMatrixDropsOnlyTheWarpRoute)
{
    // Seed 6 on a Lead with its effects on and glitch 0: the warp and its route chance both pass.
    const std::uint32_t seed = 6;
    const auto profile = profileWith (0.5, 0.5, 0.5, 0);
    const auto builtLead = [] { return withNumbers ({ { "rev_on", 1 }, { "dist_on", 1 }, { "pha_on", 1 } }); };

    Rand rand (seed);
    auto room = builtLead();
    flavour (rand, profile, room, "Lead");
    // Shows that this seed does reach the route; without it the full-matrix run below would prove
    // nothing. The assertion stops the test before mod1_dst is read from a slot that was never
    // filled.
    ASSERT_EQ (room.modCount, 1);
    EXPECT_EQ (textAt (room, "mod1_dst"), "osc_a_warp1_amt");

    Rand again (seed);
    auto full = builtLead();
    for (int i = 0; i < 32; ++i)
        full.mod ("velocity", "flt_cutoff", 0.1);

    // The same seed and start must give the same warp and amount as the run with room, so a
    // dropped route may not alter the draws before it.
    flavour (again, profile, full, "Lead");
    EXPECT_EQ (full.modCount, 32);
    EXPECT_EQ (textAt (full, "mod32_dst"), "flt_cutoff");
    EXPECT_EQ (textAt (full, "osc_a_warp1"), textAt (room, "osc_a_warp1"));
    EXPECT_EQ (numberAt (full, "osc_a_warp1_amt"), numberAt (room, "osc_a_warp1_amt"));
    EXPECT_EQ (full.params.count ("mod33_src"), 0u);
}

TEST (FlavourPass, WritesOnlyTableValuesWithinTheirRanges)
{
    // One profile is as bright, dirty, spacious and glitchy as possible, which pushes values up;
    // the other has full darkness, which pushes the damping down.
    const Profile extremes[] { profileWith (0, 1, 1, 1), profileWith (1, 0.5, 0.3, 0.6) };
    const char* categories[] { "Bass", "Lead", "Pad", "Pluck", "Keys", "Chord", "Stab", "Arp", "Bell", "FX" };

    for (const auto& profile : extremes)
        for (const char* category : categories)
            for (std::uint32_t seed = 0; seed < 200; ++seed)
            {
                SCOPED_TRACE (std::string (category) + " " + std::to_string (seed));

                // Odd seeds start close to the upper limits, so the rescale has to cap. A decay of
                // 19 at space 1 would become 28.5, for instance.
                auto p = seed % 2 == 0 ? P() : withNumbers ({ { "rev_on", 1 }, { "rev_mix", 0.9 }, { "rev_decay", 19 },
                                                              { "rev_damp", 19000 }, { "dly_on", 1 }, { "dly_mix", 0.9 } });
                Rand rand (seed);
                flavour (rand, profile, p, category);
                expectKnownParameters (p);

                for (const auto& [id, value] : p.params)
                {
                    // A choice has no numeric range to compare with.
                    if (value.isText)
                        continue;

                    const auto& spec = tvl::paramSpecs()[(size_t) tvl::findParam (id)];
                    // The value is compared as a float, so a double that passes a limit by less
                    // than float precision is still accepted.
                    EXPECT_GE ((float) value.num, spec.min) << id;
                    EXPECT_LE ((float) value.num, spec.max) << id;
                }
            }
}
