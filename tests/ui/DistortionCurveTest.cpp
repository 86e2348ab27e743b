#include "ui/views/pages/DistortionDisplay.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

TEST (DistortionCurve, MatchesTheTransferOfEveryModeAtItsDrive)
{
    // Reference values computed in double precision; the curve runs in float.
    struct Case { int mode; float drive, u, expected; };
    const Case cases[] = {
        { 0, 0.0f,  1.0f,     0.7615942f },    // soft: tanh at 0 dB
        { 0, 0.5f,  0.25f,    0.6018825f },    // 18 dB in, norm 1 / 1.6
        { 0, 1.0f,  -0.05f,   -0.4528950f },
        { 1, 1.0f,  1.0f,     0.4545455f },    // hard: clipped at 1, then norm 1 / 2.2
        { 1, 1.0f,  0.01f,    0.2867988f },
        { 1, 0.0f,  -0.5f,    -0.5f },
        { 2, 1.0f,  0.1f,     0.8f },          // fold: sin (5 pi u), no norm
        { 2, 1.0f,  0.2f,     0.0f },
        { 2, 0.0f,  1.0f,     0.8f },
        { 3, 0.0f,  0.5f,     0.4621172f },    // tube: the positive half as soft
        { 3, 0.0f,  -0.5f,    -0.3161121f },   // the negative half softer and lifted
        { 3, 1.0f,  -1.0f,    -0.6493506f },
        { 4, 1.0f,  0.0625f,  0.125f },        // crush: q 8, a half rounds away from zero
        { 4, 1.0f,  -0.0625f, -0.125f },
        { 4, 1.0f,  0.3f,     0.25f },
        { 4, 0.0f,  0.3f,     0.3000031f },    // q 65536
        { 4, 0.5f,  0.5f,     0.4999466f },
        { 5, 0.0f,  0.0f,     -0.5f },         // rectify
        { 5, 0.0f,  -1.0f,    0.7185506f },
        { 5, 1.0f,  0.5f,     0.2272727f },
        { 6, 0.5f,  0.25f,    0.6018825f },    // any other mode reads as soft
        { -1, 0.5f, 0.25f,    0.6018825f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + ", drive " + juce::String (c.drive) + ", u " + juce::String (c.u));
        EXPECT_NEAR (ui::distortionCurve (c.mode, c.drive, c.u), c.expected, 2e-6f);   // float against double
    }
}

TEST (DistortionCurve, CrushHasEightStepsUpToOneAtFullDrive)
{
    std::set<float> levels;
    for (int i = 0; i <= 4000; ++i)
        levels.insert (ui::distortionCurve (4, 1.0f, (float) i / 4000.0f));

    EXPECT_EQ (levels, (std::set<float> { 0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f }));
}

TEST (DistortionCurve, TheViewTakesTheChoiceAndTheLevelAtTheGlowsResolution)
{
    struct Case { const char* name; float on, mode, drive, peak; ui::DistortionView expected; };
    const Case cases[] = {
        { "silence",           1.0f, 2.0f, 0.3f, 0.0f,   { true, 2, 0.3f, 0 } },
        { "half scale is full", 0.6f, 4.0f, 1.0f, 0.5f,  { true, 4, 1.0f, 255 } },
        { "clipping",          0.0f, 0.0f, 0.0f, 3.0f,   { false, 0, 0.0f, 255 } },
        { "quarter scale",     1.0f, 5.0f, 0.5f, 0.25f,  { true, 5, 0.5f, 128 } },
        { "nan peak",          1.0f, 1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), { true, 1, 0.5f, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ui::makeDistortionView (c.on, c.mode, c.drive, c.peak), c.expected);
    }
}
