#include "params/FxRegistry.h"
#include "params/ParamSpec.h"

#include <gtest/gtest.h>

using namespace tvl;

TEST (FxRegistry, ModulesMapToIdentifiersNamesAndSwitches)
{
    for (int m = 0; m < kNumFxModules; ++m)
    {
        const auto module = (FxModule) m;
        EXPECT_EQ (fxModuleFromId (fxModuleId (module)), m);

        // Every on switch is a Bool record whose identifier ends in "_on".
        const auto& sw = paramSpecs()[(size_t) (kFxBase + fxModuleEnable (module))];
        EXPECT_EQ (sw.kind, ParamKind::Bool) << fxModuleId (module);
        EXPECT_EQ (sw.id.substr (sw.id.size() - 3), "_on");
    }

    EXPECT_EQ (fxModuleFromId ("freqshift"), 6);
    EXPECT_EQ (fxModuleFromId ("eq"), 10);
    EXPECT_EQ (fxModuleFromId ("compressor"), 11);

    for (const char* wrong : { "Compressor", "EQ", "", "delay " })
        EXPECT_EQ (fxModuleFromId (wrong), -1) << wrong;

    EXPECT_EQ (fxModuleEnable (FxModule::flanger), 53);
    EXPECT_EQ (kFxBase + fxModuleEnable (FxModule::flanger), findParam ("fla_on"));
    EXPECT_EQ (kFxBase + fxModuleEnable (FxModule::resonator), findParam ("res_on"));
    EXPECT_STREQ (fxModuleName (FxModule::freqshift), "Freq Shifter");
    EXPECT_STREQ (fxModuleName (FxModule::eq), "EQ");
}

TEST (FxRegistry, FieldsAreEffectBlockPositions)
{
    EXPECT_EQ (kFxBase + (int) FxField::dist_on, findParam ("dist_on"));
    EXPECT_EQ (kFxBase + (int) FxField::cmp_gain, findParam ("cmp_gain"));
    EXPECT_EQ (kFxBase + (int) FxField::fsh_mix, findParam ("fsh_mix"));
    EXPECT_EQ ((int) FxField::fsh_mix + 1, kNumFxFields);
}
