#include "params/ParamBlocks.h"
#include "params/ParamSpec.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tvl;

namespace
{
    /** One family of the table: each instance's identifier prefix, the index of a member of an
        instance, and the members by position with the identifier suffix they stand for. */
    struct Family
    {
        std::vector<std::string> prefixes;
        int (*index) (int instance, int member);
        std::vector<std::pair<int, std::string>> members;
    };

    std::vector<std::string> numbered (const std::string& stem, int count, const std::string& tail)
    {
        std::vector<std::string> prefixes;

        for (int i = 1; i <= count; ++i)
            prefixes.push_back (stem + std::to_string (i) + tail);

        return prefixes;
    }
}

TEST (ParamBlocks, EveryNamedMemberIsTheParameterOfItsIdentifier)
{
    const std::vector<Family> families {
        { { "" }, [] (int, int m) { return globalParam (m); },
          { { GlobalParam::master, "master" }, { GlobalParam::bend_range, "bend_range" },
            { GlobalParam::voice_mode, "voice_mode" }, { GlobalParam::glide, "glide" },
            { GlobalParam::flt_routing, "flt_routing" } } },
        { numbered ("macro", kNumMacros, ""), [] (int i, int) { return macroParam (i); }, { { 0, "" } } },
        { { "osc_a_", "osc_b_", "osc_c_" }, oscParam,
          { { OscParam::on, "on" }, { OscParam::table, "table" }, { OscParam::pos, "pos" }, { OscParam::oct, "oct" },
            { OscParam::semi, "semi" }, { OscParam::fine, "fine" }, { OscParam::level, "level" }, { OscParam::pan, "pan" },
            { OscParam::unison, "unison" }, { OscParam::detune, "detune" }, { OscParam::width, "width" },
            { OscParam::rand_phase, "rand_phase" }, { OscParam::warp1, "warp1" }, { OscParam::warp1_amt, "warp1_amt" },
            { OscParam::warp2, "warp2" }, { OscParam::warp2_amt, "warp2_amt" }, { OscParam::route, "route" } } },
        { { "sub_" }, [] (int, int m) { return subParam (m); },
          { { SubParam::on, "on" }, { SubParam::shape, "shape" }, { SubParam::oct, "oct" }, { SubParam::level, "level" },
            { SubParam::pan, "pan" }, { SubParam::route, "route" } } },
        { { "noise_" }, [] (int, int m) { return noiseParam (m); },
          { { NoiseParam::on, "on" }, { NoiseParam::type, "type" }, { NoiseParam::level, "level" },
            { NoiseParam::pan, "pan" }, { NoiseParam::route, "route" } } },
        { { "flt_", "flt2_" }, filterParam,
          { { FilterParam::on, "on" }, { FilterParam::type, "type" }, { FilterParam::cutoff, "cutoff" },
            { FilterParam::reso, "reso" }, { FilterParam::drive, "drive" }, { FilterParam::keytrack, "keytrack" },
            { FilterParam::mix, "mix" } } },
        { numbered ("env", kNumEnvs, "_"), envParam,
          { { EnvParam::attack, "attack" }, { EnvParam::decay, "decay" }, { EnvParam::sustain, "sustain" },
            { EnvParam::release, "release" }, { EnvParam::curve, "curve" } } },
        { numbered ("lfo", kNumLfos, "_"), lfoParam,
          { { LfoParam::shape, "shape" }, { LfoParam::rate, "rate" }, { LfoParam::retrig, "retrig" },
            { LfoParam::sync, "sync" }, { LfoParam::div, "div" }, { LfoParam::oneshot, "oneshot" } } },
        { { "arp_" }, [] (int, int m) { return arpParam (m); },
          { { ArpParam::on, "on" }, { ArpParam::mode, "mode" }, { ArpParam::div, "div" }, { ArpParam::octaves, "octaves" },
            { ArpParam::gate, "gate" }, { ArpParam::swing, "swing" }, { ArpParam::latch, "latch" } } },
        { { "chord_" }, [] (int, int m) { return chordParam (m); },
          { { ChordParam::on, "on" }, { ChordParam::type, "type" }, { ChordParam::spread, "spread" },
            { ChordParam::mode, "mode" }, { ChordParam::key, "key" }, { ChordParam::scale, "scale" },
            { ChordParam::size, "size" }, { ChordParam::white, "white" } } },
        { numbered ("mod", kNumModSlots, "_"), modSlotParam,
          { { ModSlotParam::src, "src" }, { ModSlotParam::dst, "dst" }, { ModSlotParam::amt, "amt" } } },
    };

    const auto& specs = paramSpecs();
    ASSERT_EQ ((int) specs.size(), kNumParams);
    std::vector<int> named (specs.size());

    for (const auto& family : families)
    {
        for (int instance = 0; instance < (int) family.prefixes.size(); ++instance)
        {
            for (const auto& [member, suffix] : family.members)
            {
                const std::string id = family.prefixes[(size_t) instance] + suffix;
                const int index = family.index (instance, member);
                SCOPED_TRACE (id);
                ASSERT_GE (index, 0);
                ASSERT_LT (index, kNumParams);
                EXPECT_EQ (specs[(size_t) index].id, id);
                ++named[(size_t) index];
            }
        }
    }

    // Together with the effect block the names cover the table, each index once.
    for (int index = 0; index < kNumParams; ++index)
        EXPECT_EQ (named[(size_t) index], index >= kFxBase && index < kFxBase + kNumFxFields ? 0 : 1) << index;

    EXPECT_EQ (specs[(size_t) kFxBase].id, "dist_on");
    EXPECT_EQ (specs[(size_t) (kFxBase + kNumFxFields - 1)].id, "fsh_mix");
}
