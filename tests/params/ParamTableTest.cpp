#include "params/ParamSpec.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace tvl;

namespace
{
    const ParamSpec& spec (const char* id)
    {
        const int index = findParam (id);
        EXPECT_GE (index, 0) << id;
        return paramSpecs()[(size_t) index];
    }
}

TEST (ParamTable, HasEveryRecordOnceWithTheKindAndModulationCounts)
{
    const auto& specs = paramSpecs();
    ASSERT_EQ ((int) specs.size(), kNumParams);
    EXPECT_EQ (specs.front().id, "master");
    EXPECT_EQ (specs.back().id, "mod32_amt");

    std::set<std::string> ids;
    int kinds[4] {};
    int modulatable = 0;
    int skewed = 0;

    for (const auto& s : specs)
    {
        ids.insert (s.id);
        ++kinds[s.kind];
        modulatable += s.modulatable ? 1 : 0;
        skewed += (s.min < s.skewCentre && s.skewCentre < s.max && s.skewCentre != 0.5f * (s.min + s.max)) ? 1 : 0;

        EXPECT_LT (s.min, s.max) << s.id;
        EXPECT_GE (s.defaultValue, s.min) << s.id;
        EXPECT_LE (s.defaultValue, s.max) << s.id;

        if (s.kind == ParamKind::Choice)
            EXPECT_EQ (s.max, (float) s.choices.size() - 1.0f) << s.id;
        else
            EXPECT_TRUE (s.choices.empty()) << s.id;
    }

    EXPECT_EQ ((int) ids.size(), kNumParams);
    EXPECT_EQ (kinds[ParamKind::Float], 159);
    EXPECT_EQ (kinds[ParamKind::Int], 10);
    EXPECT_EQ (kinds[ParamKind::Bool], 49);
    EXPECT_EQ (kinds[ParamKind::Choice], 113);
    EXPECT_EQ (modulatable, 98);
    EXPECT_EQ (skewed, 35);
}

TEST (ParamTable, IndicesFollowTheFixedBlocks)
{
    struct Case { const char* id; int index; };
    const Case cases[] {
        { "master", 0 },        { "flt_routing", 4 },   { "macro1", kMacroBase },  { "macro4", 8 },
        { "osc_a_on", 9 },      { "osc_b_on", 26 },     { "osc_c_on", 43 },        { "osc_b_pos", 28 },
        { "osc_c_route", 59 },  { "sub_on", kSubBase }, { "noise_on", kNoiseBase }, { "flt_on", 71 },
        { "flt_cutoff", 73 },   { "flt2_on", 78 },      { "flt2_cutoff", 80 },     { "env1_attack", kEnvBase },
        { "env1_sustain", 87 }, { "env2_sustain", 92 }, { "env3_release", 98 },    { "lfo1_shape", kLfoBase },
        { "lfo8_div", 151 },    { "lfo8_oneshot", 152 }, { "arp_on", kArpBase },   { "arp_div", 155 },
        { "chord_on", kChordBase }, { "chord_white", 167 }, { "dist_on", kFxBase }, { "frc_on", 173 },
        { "fla_on", 221 },      { "fsh_mix", 234 },     { "mod1_src", kModSlotBase }, { "mod32_src", 328 },
        { "mod32_dst", 329 },   { "mod32_amt", 330 },
        { "Master", -1 },       { "", -1 },             { "flt1_cutoff", -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findParam (c.id), c.index) << c.id;
}

TEST (ParamTable, RecordsCarryTheirNamesRangesAndDefaults)
{
    struct Case { const char* id; const char* name; float min, max, def, centre; const char* unit; bool mod; };
    const Case cases[] {
        { "master", "Master", -48, 6, -6, 0, "dB", false },
        { "glide", "Glide", 0, 2, 0, 0.2f, "s", false },
        { "osc_a_on", "Osc A On", 0, 1, 1, 0, "", false },
        { "osc_b_on", "Osc B On", 0, 1, 0, 0, "", false },
        { "osc_b_pos", "Osc B Position", 0, 1, 0, 0, "", true },
        { "osc_a_fine", "Osc A Fine", -100, 100, 0, 0, "ct", true },
        { "osc_c_rand_phase", "Osc C Random Phase", 0, 1, 1, 0, "", false },
        { "sub_oct", "Sub Octave", -3, 0, -1, 0, "", false },
        { "flt_cutoff", "Cutoff", 20, 20000, 20000, 1000, "Hz", true },
        { "flt_mix", "Filter Mix", 0, 1, 1, 0, "", true },
        { "flt2_on", "Filter 2 On", 0, 1, 0, 0, "", false },
        { "flt2_cutoff", "Filter 2 Cutoff", 20, 20000, 20000, 1000, "Hz", true },
        { "flt2_keytrack", "Filter 2 Key Track", 0, 1, 0, 0, "", true },
        { "env1_sustain", "Env 1 Sustain", 0, 1, 1, 0, "", false },
        { "env3_release", "Env 3 Release", 0.001f, 15, 0.05f, 0.5f, "s", false },
        { "lfo2_rate", "LFO 2 Rate", 0.01f, 40, 2, 2, "Hz", true },
        { "lfo5_oneshot", "LFO 5 One-shot", 0, 1, 0, 0, "", false },
        { "arp_div", "Arp Rate", 0, 18, 14, 0, "", false },
        { "arp_gate", "Arp Gate", 0.05f, 1, 0.6f, 0, "", true },
        { "chord_key", "Chord Key", 0, 11, 9, 0, "", false },
        { "chord_white", "Chord White Keys", 0, 1, 0, 0, "", false },
        { "frc_repeat", "Fracture Slice", 0, 3, 2, 0, "", false },
        { "dly_time", "Delay Time", 1, 2000, 375, 300, "ms", true },
        { "rev_predelay", "Reverb Pre-delay", 0, 200, 10, 0, "ms", true },
        { "cmp_gain", "Comp Gain", -12, 18, 0, 0, "dB", true },
        { "hyp_size", "Dimension Size", 0, 1, 0.5f, 0, "", true },
        { "fsh_shift", "Freq Shift", -2000, 2000, 50, 0, "Hz", true },
        { "mod7_amt", "Mod 7 Amount", -1, 1, 0, 0, "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto& s = spec (c.id);
        EXPECT_EQ (s.name, c.name);
        EXPECT_EQ (s.min, c.min);
        EXPECT_EQ (s.max, c.max);
        EXPECT_EQ (s.defaultValue, c.def);
        EXPECT_EQ (s.skewCentre, c.centre);
        EXPECT_EQ (s.unit, c.unit);
        EXPECT_EQ (s.modulatable, c.mod);
    }
}

TEST (ParamTable, ChoiceListsHoldTheirPersistentIdentifiers)
{
    struct Case { int index; size_t count; size_t choice; const char* id; const char* label; };
    const Case cases[] {
        { 10, 6, 5, "user", "User Table" },
        { 21, 22, 21, "rm_sub", "RM (Sub)" },
        { 21, 22, 13, "fm_noise", "FM (Noise)" },
        { 25, 4, 3, "direct", "Direct" },
        { 72, 8, 4, "ladder_lp24", "Ladder LP24" },
        { 151, 19, 8, "1_4", "1/4" },
        { 155, 19, 14, "1_16", "1/16" },
        { 154, 6, 4, "order", "As Played" },
        { 161, 14, 12, "octave", "Octaves" },
        { 161, 14, 13, "fifths", "Stacked 5ths" },
        { 164, 12, 9, "a", "A" },
        { 166, 3, 1, "seventh", "7ths" },
        { 197, 10, 5, "1_8d", "1/8 D" },
        { 216, 2, 1, "ott", "OTT Multiband" },
        { 235, 22, 21, "note_random", "Note Random" },
        { 235, 22, 16, "aftertouch", "Aftertouch" },
        { 236, 99, 0, "none", "None" },
        { 236, 99, 32, "flt_cutoff", "Cutoff" },
        { 236, 99, 98, "fsh_mix", "Freq Shift Mix" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        const auto& choices = paramSpecs()[(size_t) c.index].choices;
        ASSERT_EQ (choices.size(), c.count);
        EXPECT_EQ (choices[c.choice].id, c.id);
        EXPECT_EQ (choices[c.choice].label, c.label);
    }
}

TEST (ParamTable, FirstLookupFromTwoThreadsAgrees)
{
    int a = 0, b = 0;
    std::thread first ([&] { a = findParam ("mod32_amt"); });
    std::thread second ([&] { b = findParam ("flt2_cutoff"); });
    first.join();
    second.join();
    EXPECT_EQ (a, 330);
    EXPECT_EQ (b, 80);
}
