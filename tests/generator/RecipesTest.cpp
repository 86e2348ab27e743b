/*
 * Checks the pluck and supersaw recipes, which turn plain arguments into a finished sound paired
 * with a category. The tests pass no random source, so they can state each expected number
 * outright. Routes are checked by slot number, so the order in which a recipe adds them is part of
 * what is pinned.
 */
#include "generator/Recipes.h"

#include "ParamCheck.h"

#include <gtest/gtest.h>

#include <string>

using namespace tvl::gen;

namespace
{
    // Builds a pluck from fixed arguments, leaving open only the two inputs the tests vary: the
    // category and the second table, where null means no oscillator B.
    BuiltSound pluckFor (std::string category, const char* tableB)
    {
        return pluck ("pulse", 0.5, 900, 0.4, 0.2, 0.3, 3, 0.2, tableB, 0.6666666666666666, -1, 0.8, 0.3,
                      std::move (category));
    }

    // lower_bound finds the first key not less than the prefix. Keys are sorted, so if any key
    // starts with the prefix this one does, and testing it alone is enough.
    bool hasPrefix (const P& p, const std::string& prefix)
    {
        const auto it = p.params.lower_bound (prefix);
        return it != p.params.end() && it->first.compare (0, prefix.size(), prefix) == 0;
    }

    // Compares the amount exactly as given, so the caller passes it as the route stores it.
    void expectRoute (const P& p, int slot, const char* src, const char* dst, double amount)
    {
        const auto prefix = "mod" + std::to_string (slot) + "_";
        EXPECT_EQ (textAt (p, prefix + "src"), src) << slot;
        EXPECT_EQ (textAt (p, prefix + "dst"), dst) << slot;
        EXPECT_EQ (numberAt (p, prefix + "amt"), amount) << slot;
    }
}

TEST (Recipes, PluckBuildsItsSoundAndRoutes)
{
    const auto [p, category] = pluckFor ("Pluck", "basic");
    EXPECT_EQ (category, "Pluck");

    EXPECT_EQ (textAt (p, "osc_a_table"), "pulse");
    // The level 0.75 is none of the arguments in pluckFor but set by the recipe, while the table,
    // voice count and cutoff are passed in.
    EXPECT_EQ (numberAt (p, "osc_a_level"), 0.75);
    EXPECT_EQ (numberAt (p, "osc_a_unison"), 3);
    EXPECT_EQ (numberAt (p, "osc_a_rand_phase"), 1);
    EXPECT_EQ (textAt (p, "osc_b_table"), "basic");
    EXPECT_EQ (numberAt (p, "osc_b_oct"), -1);
    EXPECT_EQ (numberAt (p, "osc_b_level"), 0.45);
    EXPECT_EQ (textAt (p, "flt_type"), "svf_lp");
    EXPECT_EQ (numberAt (p, "flt_cutoff"), 900);
    EXPECT_EQ (numberAt (p, "flt_keytrack"), 0.5);
    EXPECT_EQ (numberAt (p, "env1_decay"), 0.8);
    EXPECT_EQ (numberAt (p, "env1_sustain"), 0);
    EXPECT_EQ (numberAt (p, "env2_decay"), 0.2);
    EXPECT_EQ (numberAt (p, "env2_curve"), 0.75);

    EXPECT_EQ (p.modCount, 5);
    // The slots follow a fixed order: envelope, velocity, then macros 1 to 3. The first amount is
    // the 0.4 passed by pluckFor.
    expectRoute (p, 1, "env2", "flt_cutoff", 0.4);
    expectRoute (p, 2, "velocity", "flt_cutoff", 0.12);
    expectRoute (p, 3, "macro1", "flt_cutoff", 0.25);
    expectRoute (p, 4, "macro2", "osc_a_pos", 0.35);
    expectRoute (p, 5, "macro3", "flt_reso", 0.35);
    EXPECT_EQ (p.macroNames[0], "Snap");
    EXPECT_EQ (p.macroNames[1], "Morph");
    EXPECT_EQ (p.macroNames[2], "Body");
    EXPECT_TRUE (p.macroNames[3].empty());

    EXPECT_EQ (textAt (p, "dly_div"), "1_8d");
    EXPECT_EQ (numberAt (p, "dly_feedback"), 0.38);
    EXPECT_EQ (numberAt (p, "rev_decay"), 2.2);
    expectKnownParameters (p);
}

TEST (Recipes, PluckSkipsEffectsOnlyForExactlyBassAndOscBWithoutASecondTable)
{
    struct Case { const char* category; bool effects; };
    // Only the exact text Bass leaves out delay and reverb; lower-case bass and an empty category
    // keep both.
    for (const auto& c : { Case { "Bass", false }, Case { "bass", true }, Case { "Arp", true }, Case { "", true } })
    {
        SCOPED_TRACE (c.category);
        const auto [p, category] = pluckFor (c.category, nullptr);
        EXPECT_EQ (category, c.category);
        EXPECT_EQ (hasPrefix (p, "dly_"), c.effects);
        EXPECT_EQ (hasPrefix (p, "rev_"), c.effects);
        EXPECT_FALSE (hasPrefix (p, "osc_b_"));
        expectKnownParameters (p);
    }
}

TEST (Recipes, SupersawGivesOscBHalfItsVoices)
{
    struct Case { int voices, unisonB; };
    // Half the voices, rounded down but at least 1: 7 gives 3, while 1 would give 0 and is raised
    // to 1.
    for (const auto& c : { Case { 1, 1 }, Case { 2, 1 }, Case { 3, 1 }, Case { 4, 2 }, Case { 7, 3 }, Case { 16, 8 } })
    {
        const auto [p, category] = supersaw (c.voices, 0.5, 4000, 0.01, 0.5, 1, 0.4, 0.15, "harmonic_sweep", 0.7,
                                             "Lead");
        EXPECT_EQ (numberAt (p, "osc_a_unison"), c.voices);
        EXPECT_EQ (numberAt (p, "osc_b_unison"), c.unisonB) << c.voices;
    }
}

TEST (Recipes, SupersawBuildsItsSoundAndRoutes)
{
    const auto [p, category] = supersaw (7, 0.5, 4000, 0.01, 0.5, 1, 0.4, 0.15, "harmonic_sweep", 0.7, "Chord");
    EXPECT_EQ (category, "Chord");

    EXPECT_EQ (textAt (p, "osc_a_table"), "harmonic_sweep");
    EXPECT_EQ (numberAt (p, "osc_a_pos"), 0.7);
    EXPECT_EQ (numberAt (p, "osc_a_level"), 0.6);
    EXPECT_EQ (textAt (p, "osc_b_table"), "basic");
    EXPECT_EQ (numberAt (p, "osc_b_pos"), 0.6666666666666666);
    EXPECT_EQ (numberAt (p, "osc_b_oct"), 1);
    EXPECT_EQ (numberAt (p, "osc_b_level"), 0.4);
    // Oscillator B gets 0.8 of the detune 0.5 passed in, that is 0.4.
    EXPECT_EQ (numberAt (p, "osc_b_detune"), 0.8 * 0.5);
    EXPECT_EQ (numberAt (p, "flt_keytrack"), 0.2);
    EXPECT_EQ (numberAt (p, "flt_reso"), 0.15);
    EXPECT_EQ (numberAt (p, "env1_attack"), 0.01);
    EXPECT_EQ (numberAt (p, "env1_sustain"), 0.85);
    EXPECT_EQ (numberAt (p, "env2_sustain"), 0.3);

    EXPECT_EQ (p.modCount, 5);
    expectRoute (p, 1, "env2", "flt_cutoff", 0.12);
    expectRoute (p, 2, "velocity", "flt_cutoff", 0.1);
    expectRoute (p, 3, "macro1", "flt_cutoff", 0.25);
    // pluck sends macros 2 and 3 to osc_a_pos and flt_reso; here they reach the level of
    // oscillator B and the detune of oscillator A.
    expectRoute (p, 4, "macro2", "osc_b_level", 0.4);
    expectRoute (p, 5, "macro3", "osc_a_detune", 0.4);

    EXPECT_EQ (numberAt (p, "cho_mix"), 0.25);
    EXPECT_EQ (numberAt (p, "dly_tone"), 5000);
    EXPECT_EQ (numberAt (p, "rev_decay"), 2.8);
    EXPECT_EQ (numberAt (p, "rev_size"), 0.7);
    expectKnownParameters (p);
}
