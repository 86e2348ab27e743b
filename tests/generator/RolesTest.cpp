/*
 * Tests the table of role builders as a whole, then the sub builder in detail. Each builder takes
 * a Rand and a profile and returns a sound, made of parameters, routes and macro names, together
 * with its category. The table tests run each builder over each genre with a few seeds and check
 * general rules such as ranges and slot numbering. The sub tests also fix the number and order of
 * random draws, because one draw more or less changes everything generated after it from the same
 * source.
 */
#include "generator/Profile.h"
#include "generator/Rand.h"
#include "generator/RoleBuilders.h"
#include "generator/Roles.h"
#include "generator/SoundHelpers.h"

#include "ParamCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tvl::gen;

namespace
{
    // Relies on House being the first profile; the worked example's numbers hold only for its
    // settings.
    const Profile& house()
    {
        return profiles().front().profile;
    }

    /** The number of engine outputs that building the sub consumed. */
    int outputsConsumed (std::uint32_t seed, const Profile& profile, BuiltSound& built)
    {
        // Building consumes an unknown number of outputs, so the next one is kept as a marker. A
        // second source with the same seed then counts how many outputs come before that marker.
        // If the marker is the tenth output, nine were used.
        Rand tested (seed);
        built = buildSub (tested, profile);
        const auto following = tested.next();

        Rand reference (seed);
        for (int used = 0; used < 64; ++used)
            if (reference.next() == following)
                return used;

        // No match within 64 outputs gives -1, which equals neither expected count and so fails
        // the caller.
        return -1;
    }

    /** Expects every number within its parameter's range, and whole for integer and switch parameters. */
    void expectNumbersInRange (const P& p)
    {
        for (const auto& [id, value] : p.params)
        {
            const int index = tvl::findParam (id);

            // Unknown ids and texts have no numeric range to compare with and are passed over
            // here, so this check alone does not catch a misspelled id.
            if (index < 0 || value.isText)
                continue;

            const auto& spec = tvl::paramSpecs()[(size_t) index];
            EXPECT_GE (value.num, (double) spec.min) << id;
            EXPECT_LE (value.num, (double) spec.max) << id;

            // Values are stored as doubles whatever the kind, so 3.0 passes for an integer
            // parameter and 3.5 fails.
            if (spec.kind == tvl::ParamKind::Int || spec.kind == tvl::ParamKind::Bool)
            {
                EXPECT_EQ (value.num, std::trunc (value.num)) << id;
            }
        }
    }

    /** Expects routes to fill slots 1 to modCount, each with its source, destination and amount, and no other. */
    void expectRoutesInSlotsFromOne (const P& p)
    {
        // Runs through all 32 slots rather than stopping at modCount, so an entry left in a slot
        // beyond the count fails too. With modCount 3, mod4_src must be absent.
        for (int slot = 1; slot <= 32; ++slot)
        {
            const bool used = slot <= p.modCount;

            for (const char* member : { "_src", "_dst", "_amt" })
            {
                const auto id = "mod" + std::to_string (slot) + member;
                EXPECT_EQ (p.params.count (id), used ? 1u : 0u) << id;
            }
        }
    }
}

TEST (Roles, TableListsTheRolesInByteOrderWithTheirCategories)
{
    const std::vector<std::pair<std::string, std::string>> expected {
        { "808", "Bass" }, { "acid", "Bass" }, { "arp", "Arp" }, { "bell", "Bell" }, { "brass", "Lead" },
        { "chord", "Chord" }, { "fx", "FX" }, { "growl", "Bass" }, { "hoover", "Lead" }, { "keys", "Keys" },
        { "logdrum", "Bass" }, { "monolead", "Lead" }, { "organ", "Bass" }, { "pad", "Pad" }, { "pluck", "Pluck" },
        { "pluckbass", "Bass" }, { "reese", "Bass" }, { "screech", "Lead" }, { "stab", "Stab" }, { "sub", "Bass" },
        { "supersaw", "Lead" }, { "vocal", "Lead" }, { "wobble", "Bass" },
    };

    std::vector<std::pair<std::string, std::string>> actual;
    // The vectors must match in order as well as content: digits sort before letters, and "pluck"
    // before "pluckbass" because it is a prefix of it.
    for (const auto& [role, entry] : builders())
        actual.emplace_back (role, entry.category);

    EXPECT_EQ (actual, expected);
    EXPECT_EQ (builders().count ("Pluck"), 0u);
    // Role names are case-sensitive, and looking up an unknown one with at throws instead of
    // adding an entry.
    EXPECT_THROW (builders().at ("Pluck"), std::out_of_range);
}

TEST (Roles, EveryBuilderReturnsItsCategoryAndValidValuesForEveryGenre)
{
    for (const auto& [role, entry] : builders())
    {
        // An assertion, not an expectation, because the loop below would go on to call an empty
        // builder.
        ASSERT_TRUE (entry.builder) << role;
        SCOPED_TRACE (role);
        for (const auto& genre : profiles())
        {
            SCOPED_TRACE (genre.name);
            // Includes both ends of the 32-bit seed range.
            for (std::uint32_t seed : { 0u, 1u, 7u, 5489u, 0xFFFFFFFFu })
            {
                SCOPED_TRACE (seed);
                Rand rand (seed);
                const auto [p, category] = entry.builder (rand, genre.profile);
                EXPECT_EQ (category, entry.category);
                EXPECT_LE (p.modCount, 32);
                expectKnownParameters (p);
                expectNumbersInRange (p);
                expectRoutesInSlotsFromOne (p);
            }
        }
    }
}

TEST (SubRole, HouseSeed5489BuildsTheWorkedExample)
{
    Rand rand (5489);
    // This draw must come first, as it does in real use: it takes one output, and the sub's values
    // below depend on starting from the second.
    ASSERT_EQ (rand.integer (1, 5), 5);   // the role choice lands on "sub"

    const auto [p, category] = buildSub (rand, house());
    EXPECT_EQ (category, "Bass");

    const double drive = 0.31720274879826543;
    const double release = 0.14657545482366544;
    const double base = 654.7238300878935;
    const double glide = 0.0273610298183926;

    struct Case { const char* key; double value; };
    const Case numbers[] {
        { "osc_a_on", 1 }, { "osc_a_pos", 0.1 }, { "osc_a_oct", -1 }, { "osc_a_semi", 0 }, { "osc_a_fine", 0 },
        { "osc_a_level", 0.9 }, { "osc_a_pan", 0 }, { "osc_a_unison", 1 }, { "osc_a_detune", 0.25 },
        { "osc_a_width", 1 }, { "osc_a_rand_phase", 0 },
        { "flt_on", 1 }, { "flt_reso", 0.05 }, { "flt_drive", drive }, { "flt_keytrack", 0.3 }, { "flt_mix", 1 },
        { "env1_attack", 0.002 }, { "env1_decay", 1 }, { "env1_sustain", 1 }, { "env1_release", release },
        { "env1_curve", 0.6 },
        { "macro1", 0 }, { "mod1_amt", 0.6 }, { "mod2_amt", 0.33 }, { "macro2", 0 }, { "mod3_amt", 0.3 },
        { "eq_on", 1 }, { "eq_low", 2 }, { "glide", glide },
    };

    const std::pair<const char*, const char*> texts[] {
        { "osc_a_table", "basic" }, { "flt_type", "ladder_lp24" },
        { "mod1_src", "macro1" }, { "mod1_dst", "flt_drive" }, { "mod2_src", "macro1" }, { "mod2_dst", "osc_a_pos" },
        { "mod3_src", "macro2" }, { "mod3_dst", "flt_cutoff" }, { "voice_mode", "legato" },
    };

    for (const auto& c : numbers)
        EXPECT_EQ (numberAt (p, c.key), c.value) << c.key;

    for (const auto& [key, text] : texts)
        EXPECT_EQ (textAt (p, key), text) << key;

    // exp2 owns the cutoff's last bit; 2^-0.1 is the darkening at House's darkness of 0.4.
    EXPECT_DOUBLE_EQ (numberAt (p, "flt_cutoff"), darkCutoff (base, 0.4));
    EXPECT_NEAR (numberAt (p, "flt_cutoff"), 610.879, 0.001);

    // The extra 1 is flt_cutoff. With every listed key found, an equal count proves that the sub
    // sets no other parameter.
    EXPECT_EQ (p.params.size(), std::size (numbers) + std::size (texts) + 1);
    EXPECT_EQ (p.modCount, 3);
    EXPECT_EQ (p.macroNames[0], "Grit");
    EXPECT_EQ (p.macroNames[1], "Tone");
    EXPECT_TRUE (p.macroNames[2].empty());
    EXPECT_TRUE (p.macroNames[3].empty());

    // The flavour pass starts at the thirteenth output.
    Rand reference (5489);
    // One output went to the role choice and eleven to this legato sub, which makes twelve to
    // skip.
    for (int i = 0; i < 12; ++i)
        reference.next();
    EXPECT_EQ (rand.next(), reference.next());
    expectKnownParameters (p);
}

TEST (SubRole, DrawsNineOutputsOrElevenWhenLegato)
{
    int legato = 0, plain = 0;

    for (std::uint32_t seed = 0; seed < 64; ++seed)
    {
        SCOPED_TRACE (seed);
        BuiltSound built;
        const int used = outputsConsumed (seed, house(), built);
        const bool isLegato = built.first.params.count ("voice_mode") == 1;

        // A legato sub sets voice_mode and glide and uses two outputs more than a plain one.
        EXPECT_EQ (used, isLegato ? 11 : 9);
        EXPECT_EQ (built.first.params.count ("glide"), isLegato ? 1u : 0u);
        (isLegato ? legato : plain)++;
    }

    // Without these two checks the loop could pass having seen only one of the kinds.
    EXPECT_GT (legato, 0);
    EXPECT_GT (plain, 0);
}

TEST (SubRole, FirstDrawPicksPositionFromTheLowBits)
{
    // Seed 5489's first output has low bits 0, so a sub built first gets position 0.
    Rand rand (5489);
    // In the worked example the role choice uses this output, so the position there comes from the
    // following one and is 0.1 instead.
    const auto [p, category] = buildSub (rand, house());
    EXPECT_EQ (numberAt (p, "osc_a_pos"), 0);
}

TEST (SubRole, DriveAndCutoffFollowDirtAndDarkness)
{
    struct Case { double darkness, dirt, driveMax, cutoffMin, cutoffMax; };
    // Both cutoff rows match one span of 500 to 1200 Hz: times 2^0.5 at darkness 0 it is about
    // 707.1 to 1697.1, and halved at darkness 1 it is 250 to 600. The limits are rounded outwards
    // so that the end values still fit.
    const Case cases[] { { 0, 0, 0.25, 707.1, 1697.1 }, { 1, 1, 0.85, 250, 600 } };

    for (const auto& c : cases)
    {
        // A copy, so that the changed darkness and dirt do not reach the shared profile.
        Profile profile = house();
        profile.darkness = c.darkness;
        profile.dirt = c.dirt;

        for (std::uint32_t seed = 100; seed < 400; ++seed)
        {
            Rand rand (seed);
            const auto [p, category] = buildSub (rand, profile);
            const double drive = numberAt (p, "flt_drive");
            const double cutoff = numberAt (p, "flt_cutoff");

            EXPECT_GE (drive, 0.05);
            EXPECT_LE (drive, c.driveMax);
            EXPECT_GE (cutoff, c.cutoffMin);
            EXPECT_LE (cutoff, c.cutoffMax);
        }
    }
}
