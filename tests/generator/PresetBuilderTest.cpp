/*
 * Checks how the preset builder turns its calls into a map of parameter values, a count of
 * modulation routes and a set of macro names. Several tests count the stored keys as well as
 * reading them, so a call that writes an extra parameter fails even when the expected ones are
 * right. Where a test calls expectKnownParameters, the keys and choice texts are also held against
 * the parameter table.
 */
#include "generator/PresetBuilder.h"

#include "ParamCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvl::gen;

namespace
{
    // Returns the keys in the map's iteration order, so comparing the result with a list checks
    // the order as well as the names.
    std::vector<std::string> keysOf (const P& p)
    {
        std::vector<std::string> keys;
        for (const auto& entry : p.params)
            keys.push_back (entry.first);
        return keys;
    }
}

TEST (PresetBuilder, ANewBuilderIsEmpty)
{
    const P p;
    EXPECT_TRUE (p.params.empty());
    EXPECT_EQ (p.modCount, 0);
    for (const auto& name : p.macroNames)
        EXPECT_TRUE (name.empty());
}

TEST (PresetBuilder, SetReplacesAndKeepsByteOrder)
{
    P p;
    p.set ("flt_cutoff", V::number (500)).set ("flt_cutoff", V::number (900));
    p.set ("voice_mode", V::choice ("mono")).set ("voice_mode", V::number (2));
    ASSERT_EQ (p.params.size(), 2u);
    EXPECT_EQ (numberAt (p, "flt_cutoff"), 900);

    // Going from a choice to a number must also clear the old text, because expectKnownParameters
    // requires a number to have an empty one.
    const V& replaced = p.params.at ("voice_mode");
    EXPECT_FALSE (replaced.isText);
    EXPECT_TRUE (replaced.text.empty());

    P order;
    order.env (1, 0.1, 0.2, 0.3, 0.4, 0.5);
    // Sustain comes last here although env takes it as the third value after the envelope number:
    // the keys are sorted, not kept in writing order.
    EXPECT_EQ (keysOf (order), (std::vector<std::string> { "env1_attack", "env1_curve", "env1_decay",
                                                           "env1_release", "env1_sustain" }));
}

TEST (PresetBuilder, OscWritesTwelveValuesWithFineAndPanZero)
{
    P p;
    p.osc (2, "pulse", 0.3, -1, 7, 0.8, 7, 0.35, 0.6, 1);

    struct Case { const char* key; double value; };
    const Case numbers[] { { "osc_c_on", 1 }, { "osc_c_pos", 0.3 }, { "osc_c_oct", -1 }, { "osc_c_semi", 7 },
                           { "osc_c_fine", 0 }, { "osc_c_level", 0.8 }, { "osc_c_pan", 0 }, { "osc_c_unison", 7 },
                           { "osc_c_detune", 0.35 }, { "osc_c_width", 0.6 }, { "osc_c_rand_phase", 1 } };

    // Eleven numbers and the table name make twelve; fine and pan have no argument and are stored
    // as 0.
    EXPECT_EQ (p.params.size(), 12u);
    EXPECT_EQ (textAt (p, "osc_c_table"), "pulse");
    for (const auto& c : numbers)
        EXPECT_EQ (numberAt (p, c.key), c.value) << c.key;

    p.osc (0, "basic", 0, 0, 0, 1, 1, 0, 1, 0).osc (1, "sync", 0, 1, 0, 1, 1, 0, 1, 0);
    EXPECT_EQ (p.params.size(), 36u);
    expectKnownParameters (p);
}

TEST (PresetBuilder, FilterVoiceAndEnvelopesWriteTheirKeys)
{
    P p;
    p.flt ("ladder_lp24", 610, 0.05, 0.3, 0.4).voice ("legato", 0.03);
    for (int n = 1; n <= 4; ++n)
        p.env (n, 0.001 * n, 1, 0.5, 0.2, 0.6);

    // flt stores its five arguments plus flt_on and flt_mix, voice stores two values, and each of
    // the four envelopes five, which makes 29.
    EXPECT_EQ (p.params.size(), 7u + 2u + 20u);
    EXPECT_EQ (textAt (p, "flt_type"), "ladder_lp24");
    EXPECT_EQ (numberAt (p, "flt_on"), 1);
    EXPECT_EQ (numberAt (p, "flt_cutoff"), 610);
    EXPECT_EQ (numberAt (p, "flt_keytrack"), 0.4);
    EXPECT_EQ (numberAt (p, "flt_mix"), 1);
    EXPECT_EQ (textAt (p, "voice_mode"), "legato");
    EXPECT_EQ (numberAt (p, "glide"), 0.03);
    EXPECT_EQ (numberAt (p, "env3_attack"), 0.003);
    EXPECT_EQ (numberAt (p, "env4_sustain"), 0.5);
    expectKnownParameters (p);
}

TEST (PresetBuilder, MacroNamesZeroesAndRoutesInOrder)
{
    P p;
    p.macro (1, "Grit", { { "flt_drive", 0.6 }, { "osc_a_pos", 0.33 } });

    EXPECT_EQ (p.macroNames[0], "Grit");
    EXPECT_EQ (numberAt (p, "macro1"), 0);
    EXPECT_EQ (p.modCount, 2);
    EXPECT_EQ (textAt (p, "mod1_src"), "macro1");
    EXPECT_EQ (textAt (p, "mod1_dst"), "flt_drive");
    EXPECT_EQ (numberAt (p, "mod1_amt"), 0.6);
    EXPECT_EQ (textAt (p, "mod2_src"), "macro1");
    EXPECT_EQ (textAt (p, "mod2_dst"), "osc_a_pos");
    EXPECT_EQ (numberAt (p, "mod2_amt"), 0.33);
    // One macro value plus source, destination and amount for two routes: 1 + 2 * 3 = 7.
    EXPECT_EQ (p.params.size(), 7u);

    p.macro (4, "Air", {});
    EXPECT_EQ (p.macroNames[3], "Air");
    EXPECT_EQ (numberAt (p, "macro4"), 0);
    EXPECT_EQ (p.modCount, 2);
    expectKnownParameters (p);
}

TEST (PresetBuilder, MacroAtTheRouteLimitStillNamesAndZeroes)
{
    P p;
    // Fill all 32 route slots, so the macro below finds no free one.
    for (int i = 0; i < 32; ++i)
        p.mod ("lfo1", "flt_cutoff", 0.1);

    const auto sizeBefore = p.params.size();
    p.macro (2, "Tone", { { "flt_cutoff", 0.3 } });

    EXPECT_EQ (p.macroNames[1], "Tone");
    EXPECT_EQ (numberAt (p, "macro2"), 0);
    EXPECT_EQ (p.modCount, 32);
    // Only macro2 is new; the route that no longer fits leaves no key behind.
    EXPECT_EQ (p.params.size(), sizeBefore + 1);
}

TEST (PresetBuilder, CopiesAreIndependent)
{
    P original;
    original.macro (1, "Grit", { { "flt_drive", 0.6 } });

    P copy = original;
    EXPECT_EQ (copy.params.size(), original.params.size());
    EXPECT_EQ (copy.modCount, 1);
    EXPECT_EQ (copy.macroNames[0], "Grit");

    // One change adds a route and the next overwrites an existing one, so shared storage would
    // show in the original either way.
    copy.macro (2, "Tone", { { "flt_cutoff", 0.3 } });
    copy.set ("mod1_dst", V::choice ("flt_reso"));

    EXPECT_EQ (original.modCount, 1);
    EXPECT_TRUE (original.macroNames[1].empty());
    EXPECT_EQ (textAt (original, "mod1_dst"), "flt_drive");
    EXPECT_EQ (original.params.count ("mod2_src"), 0u);
}
