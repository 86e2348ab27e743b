/*
 * Runs Generator::generate from its three inputs to the finished preset. Four pinned seeds are
 * compared value by value with stored presets, which ties down the order of the stages and of
 * their random draws: one draw more in an early stage changes the values drawn after it. The other
 * tests cover the lists of genres and categories, the fallbacks for unknown inputs, repeatability,
 * and a sweep over genres and categories that checks general rules instead of stored numbers. For
 * the sweep, chosenRole repeats the role choice outside generate, so that the expected category is
 * known even for "Any".
 */
#include "generator/Generator.h"
#include "generator/Profile.h"
#include "generator/Rand.h"
#include "generator/RoleChoice.h"
#include "generator/Roles.h"
#include "generator/Vocabulary.h"
#include "params/ParamSpec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using tvl::GeneratedPreset;
using tvl::Generator;

namespace
{
    /** The role that generate chooses for these inputs: the same lookup, filter and draw, done aside. */
    std::string chosenRole (const std::string& genre, const std::string& category, std::uint32_t seed)
    {
        // The choice must be the first use of a generator with this seed, as it is in generate. A
        // draw before it would pick other roles and make the sweep expect the wrong category.
        tvl::gen::Rand rand (seed);
        const auto& profile = tvl::gen::profileFor (genre).profile;
        return tvl::gen::chooseRole (rand, tvl::gen::weightedRoles (profile.roles, category));
    }

    /** One expected value: a number, or a choice when text is set. */
    struct Entry
    {
        const char* id;
        // Rows for a choice put 0 here, and the comparison then expects the preset's own number to
        // be 0.0 instead of reading this field.
        double number;
        const char* text = nullptr;
    };

    struct Reference
    {
        // The first three fields are the inputs. The output genre and category are kept apart from
        // them, because "Any" comes back as the category of the role that was chosen.
        const char* genre;
        const char* category;
        std::uint32_t seed;
        const char* name;
        const char* genreOut;
        const char* categoryOut;
        std::array<const char*, 4> macroNames;
        std::vector<Entry> values;
    };

    void expectReference (const Reference& r)
    {
        const auto preset = Generator::generate (r.genre, r.category, r.seed);

        EXPECT_EQ (preset.name, r.name);
        EXPECT_EQ (preset.genre, r.genreOut);
        EXPECT_EQ (preset.category, r.categoryOut);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (preset.macroNames[i], r.macroNames[i]) << "macro " << i + 1;

        // Stops the test on a different size, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ (preset.values.size(), r.values.size());

        // Entries are matched by position and not looked up by id, so the order of the preset's
        // values is tested too. The expected lists must therefore be written in ascending byte
        // order.
        for (size_t i = 0; i < r.values.size(); ++i)
        {
            const auto& actual = preset.values[i];
            const auto& expected = r.values[i];
            SCOPED_TRACE (expected.id);

            EXPECT_EQ (actual.id, expected.id);
            EXPECT_EQ (actual.isText, expected.text != nullptr);

            if (expected.text != nullptr)
            {
                EXPECT_EQ (actual.text, expected.text);
                // A choice keeps its number at 0.0 and a number keeps its text empty, so a value
                // never carries both kinds of content.
                EXPECT_EQ (actual.value, 0.0);
            }
            else
            {
                EXPECT_TRUE (actual.text.empty());

                // exp2 owns the last bit of a darkened cutoff or damping; every other value is exact.
                if (actual.id == "flt_cutoff" || actual.id == "rev_damp")
                {
                    EXPECT_DOUBLE_EQ (actual.value, expected.number);
                }
                else
                {
                    EXPECT_EQ (actual.value, expected.number);
                }
            }
        }
    }

    bool samePreset (const GeneratedPreset& a, const GeneratedPreset& b)
    {
        // memcmp tells 0.0 from -0.0, which == would treat as equal, and it accepts a NaN with the
        // same bits, which == would reject.
        const auto sameValue = [] (const tvl::PresetValue& x, const tvl::PresetValue& y)
        {
            // Compared bit for bit: one seed must give one preset exactly.
            return x.id == y.id && std::memcmp (&x.value, &y.value, sizeof (double)) == 0
                && x.text == y.text && x.isText == y.isText;
        };

        // This form of std::equal takes both end iterators, so lists of different length compare
        // as unequal and neither is read past its end.
        return a.name == b.name && a.genre == b.genre && a.category == b.category && a.macroNames == b.macroNames
            && std::equal (a.values.begin(), a.values.end(), b.values.begin(), b.values.end(), sameValue);
    }

    /** The slot number of a "mod<k>_..." identifier, or 0 for any other identifier. */
    int modSlotOf (const std::string& id)
    {
        // Tests for the prefix at position 0 only; an id with "mod" further in gives 0.
        if (id.rfind ("mod", 0) != 0)
            return 0;

        int slot = 0;
        const auto [end, error] = std::from_chars (id.data() + 3, id.data() + id.size(), slot);
        // "mod12_amt" gives 12. An id with no digits after the prefix makes from_chars report an
        // error and gives 0. When the digits run to the end of the id, end points at the string's
        // terminating null, which can be read and is no underscore, so that gives 0 as well.
        return error == std::errc() && *end == '_' ? slot : 0;
    }

    bool nameFitsItsLists (const std::string& name, const std::string& genre, const std::string& category)
    {
        // The genre goes through profileFor, so an unknown one uses the word list of its fallback.
        // The at calls throw for a vibe or category without a list, which fails the test.
        const auto& words = tvl::gen::vibes().at (tvl::gen::profileFor (genre).profile.vibe);
        const auto& nouns = tvl::gen::roleNouns().at (category);

        // Whole pairs are compared because a noun may hold a space itself: "Amber Low End" could
        // not be split reliably at its spaces.
        for (const auto& word : words)
            for (const auto& noun : nouns)
                if (name == word + " " + noun)
                    return true;

        return false;
    }

    /** Every value names a table parameter of the right kind within its range, in strictly ascending byte
        order, and the modulation slots run from 1 without gaps, each with its source, destination and amount.
    */
    void expectValidValues (const GeneratedPreset& preset)
    {
        // Keyed by number, so the slots come out in numeric order. The values themselves do not:
        // in byte order "mod10_amt" stands before "mod1_amt", because '0' sorts before '_'.
        std::map<int, int> partsPerSlot;

        for (size_t i = 0; i < preset.values.size(); ++i)
        {
            const auto& v = preset.values[i];
            SCOPED_TRACE (v.id);

            if (i > 0)
            {
                // Strictly less, so a repeated id fails just as a misplaced one does.
                EXPECT_LT (preset.values[i - 1].id, v.id);
            }

            const int index = tvl::findParam (v.id);
            // An unknown id has no spec to check against, and a negative index must not reach
            // paramSpecs. The failure is recorded and the loop goes on, so one run reports all
            // unknown ids.
            if (index < 0)
            {
                ADD_FAILURE() << "not a parameter";
                continue;
            }

            const auto& spec = tvl::paramSpecs()[(size_t) index];
            // The kind in the table decides whether a value is text: choices are, while numbers,
            // whole numbers and switches are not.
            EXPECT_EQ (v.isText, spec.kind == tvl::ParamKind::Choice);

            if (v.isText)
            {
                EXPECT_EQ (v.value, 0.0);
                // The text has to be the id of one of the parameter's choices.
                EXPECT_TRUE (std::any_of (spec.choices.begin(), spec.choices.end(),
                                          [&] (const tvl::Choice& c) { return c.id == v.text; }))
                    << v.text;
            }
            else
            {
                EXPECT_TRUE (v.text.empty());

                // The engine reads values as floats, so the range holds in float.
                EXPECT_GE ((float) v.value, spec.min);
                // The upper limit is compared as a float as well, so rounding in double beyond
                // float precision does not count as leaving the range.
                EXPECT_LE ((float) v.value, spec.max);

                if (spec.kind == tvl::ParamKind::Int || spec.kind == tvl::ParamKind::Bool)
                {
                    // Whole numbers and switches are stored as doubles too, so a fraction such as
                    // 0.5 would fit the range and must be caught here.
                    EXPECT_EQ (v.value, std::trunc (v.value));
                }
            }

            // Ids outside the modulation slots give 0 and are not counted.
            if (const int slot = modSlotOf (v.id); slot > 0)
                ++partsPerSlot[slot];
        }

        int expectedSlot = 1;
        for (const auto& [slot, parts] : partsPerSlot)
        {
            // The keys come in ascending order, so the first must be 1, the next 2, and so on; a
            // gap makes the numbers differ from there on. With unique ids that are all in the
            // table, three parts per slot mean a complete route.
            EXPECT_EQ (slot, expectedSlot++);
            EXPECT_EQ (parts, 3) << "slot " << slot;
        }
    }
}

TEST (Generator, ListsTheGenresAndTheCategories)
{
    const auto& genres = Generator::genres();
    // The size is asserted first because front, back and the indexing below depend on it.
    ASSERT_EQ (genres.size(), 79u);
    EXPECT_EQ (genres.front(), "House");
    EXPECT_EQ (genres.back(), "Hyperpop Club");

    // The genre list must follow the order of the profiles, entry by entry, and not merely hold
    // the same names.
    for (size_t i = 0; i < genres.size(); ++i)
        EXPECT_EQ (genres[i], tvl::gen::profiles()[i].name);

    // "Any" comes first, followed by the ten real categories; the order is part of the check.
    const std::vector<std::string> categories { "Any", "Bass", "Lead", "Pad", "Pluck", "Keys",
                                                "Chord", "Stab", "Arp", "Bell", "FX" };
    EXPECT_EQ (Generator::categories(), categories);
}

// The smallest pinned case, where the builder's values reach the preset with nothing added. Its
// three routes use slots 1 to 3, two from macro 1 and one from macro 2. No reverb, delay or
// distortion is on, so the fallback leaves macro 4 unnamed and writes no macro4 entry. Macro 3 is
// unnamed too and has no entry either.
TEST (Generator, HouseBass5489IsTheWorkedSubExample)
{
    // The role choice takes the first output, the sub outputs 2 to 12; no flavour chance passes.
    expectReference ({ "House", "Bass", 5489, "Amber Low End", "House", "Bass", { "Grit", "Tone", "", "" }, {
        { "env1_attack", 0.002 }, { "env1_curve", 0.6 }, { "env1_decay", 1 },
        { "env1_release", 0.14657545482366544 }, { "env1_sustain", 1 }, { "eq_low", 2 },
        { "eq_on", 1 }, { "flt_cutoff", 610.8789338173436 }, { "flt_drive", 0.31720274879826543 },
        { "flt_keytrack", 0.3 }, { "flt_mix", 1 }, { "flt_on", 1 },
        { "flt_reso", 0.05 }, { "flt_type", 0, "ladder_lp24" }, { "glide", 0.0273610298183926 },
        { "macro1", 0 }, { "macro2", 0 }, { "mod1_amt", 0.6 },
        { "mod1_dst", 0, "flt_drive" }, { "mod1_src", 0, "macro1" }, { "mod2_amt", 0.33 },
        { "mod2_dst", 0, "osc_a_pos" }, { "mod2_src", 0, "macro1" }, { "mod3_amt", 0.3 },
        { "mod3_dst", 0, "flt_cutoff" }, { "mod3_src", 0, "macro2" }, { "osc_a_detune", 0.25 },
        { "osc_a_fine", 0 }, { "osc_a_level", 0.9 }, { "osc_a_oct", -1 },
        { "osc_a_on", 1 }, { "osc_a_pan", 0 }, { "osc_a_pos", 0.1 },
        { "osc_a_rand_phase", 0 }, { "osc_a_semi", 0 }, { "osc_a_table", 0, "basic" },
        { "osc_a_unison", 1 }, { "osc_a_width", 1 }, { "voice_mode", 0, "legato" },
    } });
}

// The slot numbers show the order of the stages. The builder's routes hold slots 1 to 3, the
// warp's route from the flavour pass takes slot 4, and the fourth macro comes last with slot 5,
// sending 0.4 to dist_drive. Because the sub is already running when the warp is chosen, it keeps
// its level of about 0.339 and its octave of -1 instead of being reset to 0. The route amount
// 0.3551 has the four decimals that mod keeps.
TEST (Generator, HouseBass3293GetsDirtASubAndAWarpOntoIt)
{
    // Distortion, sub and warp pass; the warp picks the sub's FM while the sub runs, and routes from LFO 1.
    // The distortion names macro 4 "Dirt" in the slot after the warp's route.
    expectReference ({ "House", "Bass", 3293, "Smoky Groove", "House", "Bass", { "Grit", "Tone", "", "Dirt" }, {
        { "dist_drive", 0.23673310520094892 }, { "dist_mix", 0.5199858820456852 }, { "dist_mode", 0, "soft" },
        { "dist_on", 1 }, { "dist_tone", 12000 }, { "env1_attack", 0.002 },
        { "env1_curve", 0.6 }, { "env1_decay", 1 }, { "env1_release", 0.14572425922966878 },
        { "env1_sustain", 1 }, { "eq_low", 2 }, { "eq_on", 1 },
        { "flt_cutoff", 964.2561431954064 }, { "flt_drive", 0.2310232682083963 }, { "flt_keytrack", 0.3 },
        { "flt_mix", 1 }, { "flt_on", 1 }, { "flt_reso", 0.05 },
        { "flt_type", 0, "ladder_lp24" }, { "glide", 0.013602583952277035 }, { "macro1", 0 },
        { "macro2", 0 }, { "macro4", 0 }, { "mod1_amt", 0.6 },
        { "mod1_dst", 0, "flt_drive" }, { "mod1_src", 0, "macro1" }, { "mod2_amt", 0.33 },
        { "mod2_dst", 0, "osc_a_pos" }, { "mod2_src", 0, "macro1" }, { "mod3_amt", 0.3 },
        { "mod3_dst", 0, "flt_cutoff" }, { "mod3_src", 0, "macro2" }, { "mod4_amt", 0.3551 },
        { "mod4_dst", 0, "osc_a_warp1_amt" }, { "mod4_src", 0, "lfo1" }, { "mod5_amt", 0.4 },
        { "mod5_dst", 0, "dist_drive" }, { "mod5_src", 0, "macro4" }, { "osc_a_detune", 0.25 },
        { "osc_a_fine", 0 }, { "osc_a_level", 0.9 }, { "osc_a_oct", -1 },
        { "osc_a_on", 1 }, { "osc_a_pan", 0 }, { "osc_a_pos", 0.1 },
        { "osc_a_rand_phase", 0 }, { "osc_a_semi", 0 }, { "osc_a_table", 0, "basic" },
        { "osc_a_unison", 1 }, { "osc_a_warp1", 0, "fm_sub" }, { "osc_a_warp1_amt", 0.24293242916101915 },
        { "osc_a_width", 1 }, { "sub_level", 0.33868295146012456 }, { "sub_oct", -1 },
        { "sub_on", 1 }, { "sub_route", 0, "direct" }, { "sub_shape", 0, "sine" },
        { "voice_mode", 0, "legato" },
    } });
}

// The request is "Any", so the category "Pluck" comes from the chosen role. The builder's five
// routes fill slots 1 to 5, and macro 4 adds 0.35 to rev_mix in slot 6 and 0.3 to dly_mix in slot
// 7, as both effects are on. The damping of about 7464 is 8000 * exp2 (-0.1), the darkened base
// value. The beat repeat's grid and repeat length are separate picks and may differ, here "1_8"
// and "1_64".
TEST (Generator, StutterHouseAny26IsAPluckWithBeatRepeatAndResonator)
{
    // Reverb and delay rescaled, beat repeat and resonator added; "Space" routes the reverb, then the delay.
    expectReference ({ "Stutter House", "Any", 26, "Fracture Drop", "Stutter House", "Pluck", { "Snap", "Morph", "Body", "Space" }, {
        { "dly_div", 0, "1_8d" }, { "dly_feedback", 0.38 }, { "dly_mix", 0.253 },
        { "dly_on", 1 }, { "dly_pingpong", 1 }, { "dly_sync", 1 },
        { "dly_tone", 4500 }, { "env1_attack", 0.001 }, { "env1_curve", 0.7 },
        { "env1_decay", 0.4617707229099456 }, { "env1_release", 0.26164787923691457 }, { "env1_sustain", 0 },
        { "env2_attack", 0 }, { "env2_curve", 0.75 }, { "env2_decay", 0.11471970803071277 },
        { "env2_release", 0.1 }, { "env2_sustain", 0 }, { "flt_cutoff", 906.1688656627412 },
        { "flt_drive", 0 }, { "flt_keytrack", 0.5 }, { "flt_mix", 1 },
        { "flt_on", 1 }, { "flt_reso", 0.17913931514270895 }, { "flt_type", 0, "svf_lp" },
        { "frc_chance", 0.37133891070667263 }, { "frc_grid", 0, "1_8" }, { "frc_mix", 1 },
        { "frc_on", 1 }, { "frc_pitch", 0.09167210640879413 }, { "frc_repeat", 0, "1_64" },
        { "frc_reverse", 0.36552024654052406 }, { "macro1", 0 }, { "macro2", 0 },
        { "macro3", 0 }, { "macro4", 0 }, { "mod1_amt", 0.2748 },
        { "mod1_dst", 0, "flt_cutoff" }, { "mod1_src", 0, "env2" }, { "mod2_amt", 0.12 },
        { "mod2_dst", 0, "flt_cutoff" }, { "mod2_src", 0, "velocity" }, { "mod3_amt", 0.25 },
        { "mod3_dst", 0, "flt_cutoff" }, { "mod3_src", 0, "macro1" }, { "mod4_amt", 0.35 },
        { "mod4_dst", 0, "osc_a_pos" }, { "mod4_src", 0, "macro2" }, { "mod5_amt", 0.35 },
        { "mod5_dst", 0, "flt_reso" }, { "mod5_src", 0, "macro3" }, { "mod6_amt", 0.35 },
        { "mod6_dst", 0, "rev_mix" }, { "mod6_src", 0, "macro4" }, { "mod7_amt", 0.3 },
        { "mod7_dst", 0, "dly_mix" }, { "mod7_src", 0, "macro4" }, { "osc_a_detune", 0.2240480351116732 },
        { "osc_a_fine", 0 }, { "osc_a_level", 0.75 }, { "osc_a_oct", 0 },
        { "osc_a_on", 1 }, { "osc_a_pan", 0 }, { "osc_a_pos", 0.43593319366115924 },
        { "osc_a_rand_phase", 1 }, { "osc_a_semi", 0 }, { "osc_a_table", 0, "harmonic_sweep" },
        { "osc_a_unison", 2 }, { "osc_a_width", 1 }, { "osc_b_detune", 0.25 },
        { "osc_b_fine", 0 }, { "osc_b_level", 0.45 }, { "osc_b_oct", 0 },
        { "osc_b_on", 1 }, { "osc_b_pan", 0 }, { "osc_b_pos", 0 },
        { "osc_b_rand_phase", 1 }, { "osc_b_semi", 0 }, { "osc_b_table", 0, "basic" },
        { "osc_b_unison", 1 }, { "osc_b_width", 1 }, { "res_bright", 0.50606149135317 },
        { "res_decay", 0.8147176218558214 }, { "res_mix", 0.46427862314554946 }, { "res_octave", 0, "down" },
        { "res_on", 1 }, { "res_spread", 0.4243096046541619 }, { "rev_damp", 7464.26393229446 },
        { "rev_decay", 2.5080000000000005 }, { "rev_mix", 0.21000000000000002 }, { "rev_on", 1 },
        { "rev_predelay", 10 }, { "rev_size", 0.6 },
    } });
}

// Slots 4 to 6 hold the routes of the standard macros, with 0.25 to the cutoff and 0.4 for morph
// and width. The warp's route follows in slot 7 and the fourth macro's in slot 8. Distortion and
// reverb are both on, and the reverb wins, so macro 4 is "Space" and has no route to dist_drive.
// With no delay on, it gets a single route. The distortion is on with the "tube" mode and not the
// "soft" one seen where the flavour pass adds it.
TEST (Generator, BigRoomAny1251IsAHooverWithPhaserWarpAndHyper)
{
    // The warp picks the sub's FM with no sub running, so a silent sub at octave 0 is switched on.
    expectReference ({ "Big Room", "Any", 1251, "Mayday Melody", "Big Room", "Lead", { "Bright", "Morph", "Width", "Space" }, {
        { "cho_depth", 0.6 }, { "cho_mix", 0.4 }, { "cho_on", 1 },
        { "cho_rate", 0.6 }, { "dist_drive", 0.3 }, { "dist_mix", 0.5 },
        { "dist_mode", 0, "tube" }, { "dist_on", 1 }, { "dist_tone", 12000 },
        { "env1_attack", 0.04 }, { "env1_curve", 0.6 }, { "env1_decay", 1 },
        { "env1_release", 0.4 }, { "env1_sustain", 1 }, { "env2_attack", 0 },
        { "env2_curve", 0.6 }, { "env2_decay", 0.35 }, { "env2_release", 0.2 },
        { "env2_sustain", 0 }, { "flt_cutoff", 3269.216918699168 }, { "flt_drive", 0.3 },
        { "flt_keytrack", 0 }, { "flt_mix", 1 }, { "flt_on", 1 },
        { "flt_reso", 0.2 }, { "flt_type", 0, "svf_lp" }, { "hyp_detune", 0.24042933936233973 },
        { "hyp_mix", 0.4388676469632341 }, { "hyp_on", 1 }, { "hyp_size", 0.5757916989329932 },
        { "lfo1_rate", 5.5 }, { "lfo1_retrig", 0 }, { "lfo1_shape", 0, "sine" },
        { "lfo1_sync", 0 }, { "macro1", 0 }, { "macro2", 0 },
        { "macro3", 0 }, { "macro4", 0 }, { "mod1_amt", -0.1005 },
        { "mod1_dst", 0, "osc_a_semi" }, { "mod1_src", 0, "env2" }, { "mod2_amt", -0.1005 },
        { "mod2_dst", 0, "osc_b_semi" }, { "mod2_src", 0, "env2" }, { "mod3_amt", 0.15 },
        { "mod3_dst", 0, "osc_a_pos" }, { "mod3_src", 0, "lfo1" }, { "mod4_amt", 0.25 },
        { "mod4_dst", 0, "flt_cutoff" }, { "mod4_src", 0, "macro1" }, { "mod5_amt", 0.4 },
        { "mod5_dst", 0, "osc_a_pos" }, { "mod5_src", 0, "macro2" }, { "mod6_amt", 0.4 },
        { "mod6_dst", 0, "osc_a_detune" }, { "mod6_src", 0, "macro3" }, { "mod7_amt", 0.343 },
        { "mod7_dst", 0, "osc_a_warp1_amt" }, { "mod7_src", 0, "lfo1" }, { "mod8_amt", 0.35 },
        { "mod8_dst", 0, "rev_mix" }, { "mod8_src", 0, "macro4" }, { "osc_a_detune", 0.528205039953269 },
        { "osc_a_fine", 0 }, { "osc_a_level", 0.6 }, { "osc_a_oct", 0 },
        { "osc_a_on", 1 }, { "osc_a_pan", 0 }, { "osc_a_pos", 0.45 },
        { "osc_a_rand_phase", 1 }, { "osc_a_semi", 0 }, { "osc_a_table", 0, "pulse" },
        { "osc_a_unison", 5 }, { "osc_a_warp1", 0, "fm_sub" }, { "osc_a_warp1_amt", 0.3535631790197085 },
        { "osc_a_width", 1 }, { "osc_b_detune", 0.36974352796728827 }, { "osc_b_fine", 0 },
        { "osc_b_level", 0.45 }, { "osc_b_oct", -1 }, { "osc_b_on", 1 },
        { "osc_b_pan", 0 }, { "osc_b_pos", 0.6666666666666666 }, { "osc_b_rand_phase", 1 },
        { "osc_b_semi", 0 }, { "osc_b_table", 0, "basic" }, { "osc_b_unison", 3 },
        { "osc_b_width", 1 }, { "pha_depth", 0.7 }, { "pha_feedback", 0.45435813820519555 },
        { "pha_mix", 0.22123694822797518 }, { "pha_on", 1 }, { "pha_rate", 0.12162164342059237 },
        { "rev_damp", 9189.586839976278 }, { "rev_decay", 2.36 }, { "rev_mix", 0.165 },
        { "rev_on", 1 }, { "rev_predelay", 10 }, { "rev_size", 0.6 },
        { "sub_level", 0 }, { "sub_oct", 0 }, { "sub_on", 1 },
    } });
}

TEST (Generator, UnknownInputsFallBackToHouseAndPluck)
{
    // Genres are matched exactly, so a different case, a trailing space or an empty text misses.
    // The comparison includes the genre field, which means the preset reports "House" and not the
    // text that was passed in.
    for (const char* genre : { "house", "House ", "" })
    {
        SCOPED_TRACE (genre);
        EXPECT_TRUE (samePreset (Generator::generate (genre, "Bass", 5489), Generator::generate ("House", "Bass", 5489)));
    }

    // "Any " with its trailing space is not "Any": it gives a Pluck instead of a free choice among
    // the genre's roles.
    for (const char* category : { "bass", "", "Any " })
    {
        SCOPED_TRACE (category);
        EXPECT_EQ (Generator::generate ("Techno", category, 77).category, "Pluck");
    }
}

TEST (Generator, OneSeedGivesOnePresetAndOtherSeedsOthers)
{
    // Empty until the first turn has ended, which is why seed 0 is not compared with it.
    GeneratedPreset previous;

    for (std::uint32_t seed = 0; seed < 64; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto preset = Generator::generate ("Riddim", "Any", seed);
        // The second call comes after the first has run in full, so a state kept between calls
        // would show as a difference.
        EXPECT_TRUE (samePreset (preset, Generator::generate ("Riddim", "Any", seed)));

        if (seed > 0)
        {
            // Each preset is compared with that of the seed just before it, not with all earlier
            // ones. This would catch neighbouring seeds falling together.
            EXPECT_FALSE (samePreset (preset, previous));
        }

        previous = preset;
    }
}

TEST (Generator, SweepWritesOnlyValidValues)
{
    // With 79 genres, 11 categories and 5 seeds this makes 4345 presets. The seeds include 0 and
    // the largest 32-bit value, so both ends of the seed range are covered.
    for (const auto& genre : Generator::genres())
        for (const auto& category : Generator::categories())
            for (const std::uint32_t seed : { 0u, 1u, 5489u, 0x9E3779B9u, 0xFFFFFFFFu })
            {
                SCOPED_TRACE (genre + " / " + category + " / " + std::to_string (seed));
                // Computed from the same inputs as the preset, so for "Any" the category can be
                // checked against the role's builder and not just taken as given.
                const auto role = chosenRole (genre, category, seed);

                const auto preset = Generator::generate (genre, category, seed);
                EXPECT_EQ (preset.genre, genre);
                EXPECT_EQ (preset.category, tvl::gen::builders().at (role).category);
                if (category != "Any")
                {
                    // A named category must come back unchanged for all 79 genres, so none of them
                    // may lack a role that can serve it.
                    EXPECT_EQ (preset.category, category);
                }

                // The nouns belong to the category the preset ended up with, so that one is
                // passed; the requested one may be "Any".
                EXPECT_TRUE (nameFitsItsLists (preset.name, genre, preset.category)) << preset.name;
                expectValidValues (preset);
            }
}
