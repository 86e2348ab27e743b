/*
 * Looks up an effect module's identifier, display name and on switch in parallel tables indexed by
 * FxModule, and finds a module from its identifier by a linear search. The tables must keep the
 * enum's order, as nothing but position ties their entries together, and the forward lookups do no
 * range check.
 */
#include "params/FxRegistry.h"

#include <array>
#include <cstddef>

namespace tvl
{

namespace
{
    constexpr std::array<const char*, kNumFxModules> kFxIds { "distortion", "fracture", "chorus", "flanger",
                                                               "phaser", "hyper", "freqshift", "resonator",
                                                               "delay", "reverb", "eq", "compressor" };

    constexpr std::array<const char*, kNumFxModules> kFxNames { "Distortion", "Fracture", "Chorus", "Flanger",
                                                                 "Phaser", "Hyper", "Freq Shifter", "Resonator",
                                                                 "Delay", "Reverb", "EQ", "Compressor" };

    // The parameter blocks do not follow module order: flanger is module 3, but its switch is
    // field 53, after the compressor's fields. Adding kFxBase gives the parameter index, here 168
    // + 53 = 221.
    constexpr std::array<int, kNumFxModules> kFxEnable { (int) FxField::dist_on, (int) FxField::frc_on,
                                                         (int) FxField::cho_on,  (int) FxField::fla_on,
                                                         (int) FxField::pha_on,  (int) FxField::hyp_on,
                                                         (int) FxField::fsh_on,  (int) FxField::res_on,
                                                         (int) FxField::dly_on,  (int) FxField::rev_on,
                                                         (int) FxField::eq_on,   (int) FxField::cmp_on };
}

const char* fxModuleId (FxModule module) noexcept   { return kFxIds[(std::size_t) module]; }
const char* fxModuleName (FxModule module) noexcept { return kFxNames[(std::size_t) module]; }
int fxModuleEnable (FxModule module) noexcept       { return kFxEnable[(std::size_t) module]; }

int fxModuleFromId (const std::string& id) noexcept
{
    for (int i = 0; i < kNumFxModules; ++i)
        if (id == kFxIds[(std::size_t) i])
            return i;

    return -1;
}

} // namespace tvl
