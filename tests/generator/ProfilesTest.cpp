/*
 * Checks the genre table: its names, number ranges, role strings and vibes. Role strings are split
 * into names and weights and held against the builder table, and vibes against the word lists, in
 * both directions, so that neither side can hold an entry the other lacks. The last test compares
 * six genres with values written out in full, which catches a change that still lies within the
 * allowed ranges.
 */
#include "generator/Profile.h"
#include "generator/Roles.h"
#include "generator/Vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace tvl::gen;

namespace
{
    // Splits a role string at blanks, so that "organ:2 sub:1" gives organ with 2 and sub with 1. A
    // token without a colon keeps its whole text as the name and gets weight 0, which the range
    // check on weights then reports.
    std::vector<std::pair<std::string, int>> parseRoles (const std::string& roles)
    {
        std::vector<std::pair<std::string, int>> tokens;
        std::istringstream stream (roles);

        for (std::string token; stream >> token;)
        {
            const auto colon = token.find (':');
            const int weight = colon == std::string::npos ? 0 : std::stoi (token.substr (colon + 1));
            tokens.emplace_back (token.substr (0, colon), weight);
        }

        return tokens;
    }

    // Returns the entry whose name matches exactly, case and blanks included, or null. The loop
    // binds by reference because the address of a loop copy would dangle after the return.
    const Profile* find (const std::string& genre)
    {
        for (const auto& entry : profiles())
            if (entry.name == genre)
                return &entry.profile;

        return nullptr;
    }
}

TEST (Profiles, TableHas79UniqueGenresFromHouseToHyperpopClub)
{
    const auto& table = profiles();
    // Stop here on a wrong size, as front and back need a table that is not empty.
    ASSERT_EQ (table.size(), 79u);
    EXPECT_EQ (table.front().name, "House");
    EXPECT_EQ (table.back().name, "Hyperpop Club");

    std::set<std::string> names;
    for (const auto& entry : table)
        EXPECT_TRUE (names.insert (entry.name).second) << entry.name;

    for (const auto* spelling : { "Drum & Bass", "Nu-Disco", "Lo-Fi House", "90s Rave", "UK Garage", "Gqom" })
        EXPECT_NE (find (spelling), nullptr) << spelling;

    for (const auto* spelling : { "house", "House ", "", "Drum and Bass" })
        EXPECT_EQ (find (spelling), nullptr) << spelling;
}

TEST (Profiles, NumbersLieInTheirStatedRanges)
{
    // A pointer to member lets one loop test all five numbers. Both bounds are allowed: Gabber's
    // dirt of 0.95 sits right on the upper one.
    struct Field { const char* name; double Profile::* member; double lo, hi; };
    const Field fields[] { { "darkness", &Profile::darkness, 0.2, 0.85 }, { "dirt", &Profile::dirt, 0.05, 0.95 },
                           { "space", &Profile::space, 0.3, 0.75 },       { "spread", &Profile::spread, 0.2, 0.9 },
                           { "glitch", &Profile::glitch, 0, 0.6 } };
    int glitchy = 0;

    for (const auto& [name, p] : profiles())
    {
        for (const auto& f : fields)
        {
            EXPECT_GE (p.*f.member, f.lo) << name << " " << f.name;
            EXPECT_LE (p.*f.member, f.hi) << name << " " << f.name;
        }

        glitchy += p.glitch > 0 ? 1 : 0;
    }

    EXPECT_EQ (glitchy, 19);
}

TEST (Profiles, RoleStringsAreWellFormedAndCoverEveryRole)
{
    const auto& roles = builders();
    std::set<std::string> used;

    for (const auto& [name, p] : profiles())
    {
        SCOPED_TRACE (name);
        const std::string text = p.roles;
        // Tested on the raw text, because the stream in parseRoles skips extra blanks and would
        // hide them.
        EXPECT_EQ (text.find ("  "), std::string::npos);
        EXPECT_NE (text.front(), ' ');
        EXPECT_NE (text.back(), ' ');

        const auto tokens = parseRoles (text);
        EXPECT_GE (tokens.size(), 4u);
        EXPECT_LE (tokens.size(), 9u);

        std::set<std::string> inThisGenre;
        int sum = 0;

        for (const auto& [role, weight] : tokens)
        {
            EXPECT_EQ (roles.count (role), 1u) << role;
            EXPECT_TRUE (inThisGenre.insert (role).second) << role;
            EXPECT_GE (weight, 1);
            EXPECT_LE (weight, 8);
            // Acid alone may give a role the weight 8; its string sums to 8 + 1 + 2 + 1 = 12,
            // within the limits below.
            EXPECT_TRUE (weight < 8 || name == "Acid") << role;
            sum += weight;
            used.insert (role);
        }

        EXPECT_GE (sum, 10);
        EXPECT_LE (sum, 17);
    }

    // Each used role was looked up in the builder table above, so equal sizes mean that no builder
    // is left without a genre.
    EXPECT_EQ (used.size(), roles.size());
}

TEST (Profiles, EveryVibeIsAWordListAndEveryListIsUsed)
{
    std::set<std::string> used;

    for (const auto& [name, p] : profiles())
    {
        EXPECT_EQ (vibes().count (p.vibe), 1u) << name;
        used.insert (p.vibe);
    }

    EXPECT_EQ (used.size(), vibes().size());
}

TEST (Profiles, SpotValuesMatchTheTable)
{
    struct Case { const char* genre; double darkness, dirt, space, spread, glitch; const char* vibe; const char* roles; };
    const Case cases[] {
        { "House", 0.4, 0.2, 0.4, 0.5, 0, "warm",
          "organ:2 pluckbass:2 sub:1 stab:3 keys:2 pad:2 pluck:2 vocal:1 fx:1" },
        { "Acid", 0.5, 0.5, 0.35, 0.3, 0, "rave", "acid:8 sub:1 arp:2 fx:1" },
        { "Industrial Techno", 0.85, 0.9, 0.4, 0.3, 0.35, "industrial",
          "sub:3 stab:3 screech:2 acid:2 fx:3" },
        { "Dub Techno", 0.75, 0.15, 0.75, 0.5, 0.1, "dark", "stab:5 pad:3 sub:2 pluck:2" },
        { "Gabber", 0.6, 0.95, 0.3, 0.4, 0, "aggressive", "screech:3 hoover:3 sub:2 stab:2 fx:1" },
        { "Hyperpop Club", 0.2, 0.6, 0.4, 0.8, 0.6, "glitch", "supersaw:2 vocal:3 808:2 bell:2 chord:2 fx:2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.genre);
        const auto* p = find (c.genre);
        // Ends the test on a missing genre, before the pointer is read.
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->darkness, c.darkness);
        EXPECT_EQ (p->dirt, c.dirt);
        EXPECT_EQ (p->space, c.space);
        EXPECT_EQ (p->spread, c.spread);
        EXPECT_EQ (p->glitch, c.glitch);
        // vibe and roles are C strings, so EXPECT_EQ would compare addresses instead of
        // characters.
        EXPECT_STREQ (p->vibe, c.vibe);
        EXPECT_STREQ (p->roles, c.roles);
    }
}
