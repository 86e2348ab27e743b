/*
 * Checks the calls that write parameters into a P: mod, lfo, the chained effect setters and
 * stdMacros. A test makes its calls on an empty builder and reads the map back through numberAt
 * and textAt, with exact comparison of numbers. Entry counts stand beside the single values, so an
 * extra entry fails as well as a wrong one. The modulation limit matters throughout, because
 * routes that no longer fit are dropped without stopping the calls that follow.
 */
#include "generator/PresetBuilder.h"

#include "ParamCheck.h"

#include <gtest/gtest.h>

#include <string>

using namespace tvl::gen;

TEST (BuilderOps, ModRoundsAmountsToFourDecimalsHalvesAwayFromZero)
{
    struct Case { double amount, stored; };
    // In units of 0.0001, 0.123456 is 1234.56 and becomes 1235, stored as 0.1235. Plus and minus
    // 0.00005 lie on the half step, where both signs must move away from zero, while 0.00004 lies
    // below it and gives 0.
    const Case cases[] { { 0.12, 0.12 }, { 0.333333, 0.3333 }, { -0.45678, -0.4568 }, { 0.123456, 0.1235 },
                         { -0.00005, -0.0001 }, { 0.00005, 0.0001 }, { 0.00004, 0 }, { 1, 1 }, { -1, -1 } };

    for (const auto& c : cases)
    {
        // A new builder for each case puts the route in slot 1, so mod1_amt is the amount under
        // test.
        P p;
        p.mod ("env2", "flt_cutoff", c.amount);
        EXPECT_EQ (numberAt (p, "mod1_amt"), c.stored) << c.amount;
    }
}

TEST (BuilderOps, ModFillsThirtyTwoSlotsThenDropsRoutes)
{
    P p;
    // Odd turns use velocity and even ones lfo1, so slots 31 and 32 can be told apart by source.
    for (int i = 1; i <= 32; ++i)
        p.mod (i % 2 == 0 ? "lfo1" : "velocity", "osc_a_pos", 0.01 * i);

    EXPECT_EQ (p.modCount, 32);
    // A route takes three entries, its source, destination and amount, so 32 routes make 96.
    EXPECT_EQ (p.params.size(), 96u);
    EXPECT_EQ (textAt (p, "mod32_src"), "lfo1");
    EXPECT_EQ (textAt (p, "mod32_dst"), "osc_a_pos");
    EXPECT_EQ (numberAt (p, "mod32_amt"), 0.32);
    EXPECT_EQ (textAt (p, "mod31_src"), "velocity");

    // A route too many must change neither the count nor the map.
    p.mod ("env2", "flt_cutoff", 0.5);
    EXPECT_EQ (p.modCount, 32);
    EXPECT_EQ (p.params.size(), 96u);
    EXPECT_EQ (p.params.count ("mod33_src"), 0u);
    expectKnownParameters (p);
}

TEST (BuilderOps, LfoSyncsOnlyWithADivision)
{
    P p;
    p.lfo (2, "sample_hold", 4.5, 1, "1_16");
    EXPECT_EQ (textAt (p, "lfo2_shape"), "sample_hold");
    EXPECT_EQ (numberAt (p, "lfo2_rate"), 4.5);
    EXPECT_EQ (numberAt (p, "lfo2_retrig"), 1);
    EXPECT_EQ (numberAt (p, "lfo2_sync"), 1);
    EXPECT_EQ (textAt (p, "lfo2_div"), "1_16");

    // The same LFO is set again, now with a null division, so anything left over from the first
    // call shows.
    p.lfo (2, "sine", 0.3, 0, nullptr);
    EXPECT_EQ (textAt (p, "lfo2_shape"), "sine");
    EXPECT_EQ (numberAt (p, "lfo2_sync"), 0);
    EXPECT_EQ (textAt (p, "lfo2_div"), "1_16");   // a free LFO leaves the earlier division alone

    // On an empty builder a free LFO writes shape, rate, retrigger and sync, and no division
    // entry.
    P fresh;
    fresh.lfo (8, "triangle", 1, 0, nullptr);
    EXPECT_EQ (fresh.params.size(), 4u);
    EXPECT_EQ (fresh.params.count ("lfo8_div"), 0u);
    expectKnownParameters (p);
    expectKnownParameters (fresh);
}

TEST (BuilderOps, EffectSettersSwitchOnAndFillTheirConstants)
{
    P p;
    // This tone must be overwritten: dist takes no tone argument and writes 12000 itself.
    p.set ("dist_tone", V::number (3000));
    p.dist ("tube", 0.5, 0.7).cho (0.25, 0.4, 0.6).ott (0.5, 0.45).dly (0.15, "1_8d", 0.3, 5000)
     .rev (0.2, 2.8, 0.7, 8000, 10).pha (0.5, 0.7, 0.08, 0.6);

    struct Case { const char* key; double value; };
    const Case numbers[] {
        { "dist_on", 1 }, { "dist_drive", 0.5 }, { "dist_mix", 0.7 }, { "dist_tone", 12000 },
        { "cho_on", 1 }, { "cho_mix", 0.25 }, { "cho_depth", 0.4 }, { "cho_rate", 0.6 },
        { "cmp_on", 1 }, { "cmp_amount", 0.5 }, { "cmp_mix", 0.45 }, { "cmp_time", 0.4 },
        { "dly_on", 1 }, { "dly_mix", 0.15 }, { "dly_sync", 1 }, { "dly_feedback", 0.3 }, { "dly_tone", 5000 },
        { "dly_pingpong", 1 },
        { "rev_on", 1 }, { "rev_mix", 0.2 }, { "rev_decay", 2.8 }, { "rev_size", 0.7 }, { "rev_damp", 8000 },
        { "rev_predelay", 10 },
        { "pha_on", 1 }, { "pha_mix", 0.5 }, { "pha_depth", 0.7 }, { "pha_rate", 0.08 }, { "pha_feedback", 0.6 },
    };

    for (const auto& c : numbers)
        EXPECT_EQ (numberAt (p, c.key), c.value) << c.key;

    EXPECT_EQ (textAt (p, "dist_mode"), "tube");
    EXPECT_EQ (textAt (p, "cmp_mode"), "ott");
    EXPECT_EQ (textAt (p, "dly_div"), "1_8d");
    // The 3 stands for the text entries dist_mode, cmp_mode and dly_div.
    EXPECT_EQ (p.params.size(), std::size (numbers) + 3);
    EXPECT_EQ (p.modCount, 0);
    expectKnownParameters (p);
}

TEST (BuilderOps, StdMacrosNamesThreeMacrosWithFixedMorphAndWidth)
{
    P p;
    stdMacros (p, 0.25, "osc_b_level");

    EXPECT_EQ (p.macroNames[0], "Bright");
    EXPECT_EQ (p.macroNames[1], "Morph");
    EXPECT_EQ (p.macroNames[2], "Width");
    EXPECT_TRUE (p.macroNames[3].empty());
    EXPECT_EQ (p.modCount, 3);

    struct Route { const char* src; const char* dst; double amount; };
    // The cutoff amount and the second destination come from the arguments; the rest is fixed.
    const Route routes[] { { "macro1", "flt_cutoff", 0.25 }, { "macro2", "osc_b_level", 0.4 },
                           { "macro3", "osc_a_detune", 0.4 } };

    for (int k = 1; k <= 3; ++k)
    {
        const auto slot = "mod" + std::to_string (k) + "_";
        EXPECT_EQ (textAt (p, slot + "src"), routes[k - 1].src);
        EXPECT_EQ (textAt (p, slot + "dst"), routes[k - 1].dst);
        EXPECT_EQ (numberAt (p, slot + "amt"), routes[k - 1].amount);
    }

    for (const auto* macro : { "macro1", "macro2", "macro3" })
        EXPECT_EQ (numberAt (p, macro), 0);

    P nearlyFull;
    // With 31 slots taken, the first macro's route gets slot 32 and the other two are dropped, yet
    // the names are still set.
    for (int i = 0; i < 31; ++i)
        nearlyFull.mod ("lfo1", "flt_cutoff", 0.1);
    stdMacros (nearlyFull, 0.3, "osc_a_pos");
    EXPECT_EQ (nearlyFull.modCount, 32);
    EXPECT_EQ (textAt (nearlyFull, "mod32_src"), "macro1");
    EXPECT_EQ (nearlyFull.macroNames[2], "Width");
    expectKnownParameters (p);
}
