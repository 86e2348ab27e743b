/*
 * Checks how a genre name and a role category lead to one chosen role. The chain under test starts
 * with profileFor, whose profile carries a weight string, goes on to weightedRoles, which turns
 * that string into a list of weighted roles, and ends in chooseRole, which picks one of them with
 * a Rand. The last two tests rest on the House weights that the second test pins down, so changing
 * those weights moves their expected picks too.
 */
#include "generator/RoleChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tvl::gen;

namespace
{
    using Pairs = std::vector<std::pair<std::string, int>>;

    // Flattens each entry to a pair so that one EXPECT_EQ compares a whole list, order included.
    Pairs pairsOf (const std::vector<WeightedRole>& list)
    {
        Pairs pairs;
        for (const auto& entry : list)
            pairs.emplace_back (entry.role, entry.weight);
        return pairs;
    }

    const char* houseRoles()
    {
        return profileFor ("House").profile.roles;
    }
}

TEST (RoleChoice, GenreLookupIsExactAndFallsBackToHouse)
{
    struct Case { const char* requested; const char* found; };
    // Case and trailing spaces count in the match, so "house" and "House " reach House only
    // through the fallback, as the empty name does.
    const Case cases[] {
        { "House", "House" }, { "house", "House" }, { "House ", "House" }, { "", "House" },
        { "Drum & Bass", "Drum & Bass" }, { "drum & bass", "House" }, { "Nu-Disco", "Nu-Disco" },
        { "Hyperpop Club", "Hyperpop Club" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (profileFor (c.requested).name, c.found) << '"' << c.requested << '"';
}

TEST (RoleChoice, WeightStringsAreFilteredByCategoryWithFallbacks)
{
    const char* noBassOrLead = "pad:3 bell:2";

    struct Case { const char* roles; const char* category; Pairs expected; };
    // When the string holds no role of the category, the expected list is that category's roles in
    // byte order, each at weight 1. A name that is no category, such as "bass" or "Any ", gives
    // pluck alone. Repeated roles stay separate entries, and a weight ends at the first character
    // that is not a digit, so "808:12x" gives 12.
    const Case cases[] {
        { houseRoles(), "Bass", { { "organ", 2 }, { "pluckbass", 2 }, { "sub", 1 } } },
        { houseRoles(), "Any", { { "organ", 2 }, { "pluckbass", 2 }, { "sub", 1 }, { "stab", 3 }, { "keys", 2 },
                                 { "pad", 2 }, { "pluck", 2 }, { "vocal", 1 }, { "fx", 1 } } },
        { houseRoles(), "Bell", { { "bell", 1 } } },
        { noBassOrLead, "Bass", { { "808", 1 }, { "acid", 1 }, { "growl", 1 }, { "logdrum", 1 }, { "organ", 1 },
                                  { "pluckbass", 1 }, { "reese", 1 }, { "sub", 1 }, { "wobble", 1 } } },
        { noBassOrLead, "Lead", { { "brass", 1 }, { "hoover", 1 }, { "monolead", 1 }, { "screech", 1 },
                                  { "supersaw", 1 }, { "vocal", 1 } } },
        { houseRoles(), "bass", { { "pluck", 1 } } },
        { houseRoles(), "", { { "pluck", 1 } } },
        { houseRoles(), "Any ", { { "pluck", 1 } } },
        { "sub:1 sub:2", "Bass", { { "sub", 1 }, { "sub", 2 } } },
        { "  sub:+3\t808:12x \n", "Any", { { "sub", 3 }, { "808", 12 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.roles) + " / " + c.category);
        EXPECT_EQ (pairsOf (weightedRoles (c.roles, c.category)), c.expected);
    }
}

TEST (RoleChoice, ChoiceWalksTheWeightsWithOneIntegerDraw)
{
    // The weights 2, 2 and 1 total 5, so m of 1 or 2 means organ, 3 or 4 pluckbass, and 5 sub.
    const auto houseBass = weightedRoles (houseRoles(), "Bass");

    // Seed 5489's first output has low bits 4, so m = 5 and the walk ends exactly at "sub".
    Rand first (5489);
    EXPECT_EQ (chooseRole (first, houseBass), "sub");
    // The output that follows shows how many the choice used: here one, so the second output is
    // next.
    EXPECT_EQ (first.next(), 581869302u);

    // Seed 1's first output (low bits 5) is rejected; the second gives m = 4, within "pluckbass".
    Rand second (1);
    EXPECT_EQ (chooseRole (second, houseBass), "pluckbass");
    EXPECT_EQ (second.next(), 3093770124u);

    // A total weight of 1 takes no draw.
    Rand single (5489);
    EXPECT_EQ (chooseRole (single, weightedRoles (houseRoles(), "Bell")), "bell");
    EXPECT_EQ (single.next(), 3499211612u);
}

TEST (RoleChoice, EveryWeightedRoleCanBeChosenInProportion)
{
    const auto any = weightedRoles (houseRoles(), "Any");
    std::vector<int> counts (any.size());
    // The nine House weights add up to 16, so a role of weight 3 is expected 3000 times.
    const int draws = 16000;

    for (int seed = 0; seed < draws; ++seed)
    {
        Rand rand ((std::uint32_t) seed);
        const auto& role = chooseRole (rand, any);

        for (size_t i = 0; i < any.size(); ++i)
            if (any[i].role == role)
                ++counts[i];
    }

    // 1000 draws per unit of weight; 250 is about five standard deviations of the largest share.
    for (size_t i = 0; i < any.size(); ++i)
        EXPECT_NEAR (counts[i], 1000 * any[i].weight, 250) << any[i].role;
}
