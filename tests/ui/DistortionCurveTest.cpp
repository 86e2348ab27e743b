#include "ui/views/pages/DistortionDisplay.h"

#include "../engine/FxModuleTesting.h"
#include "engine/fx/Distortion.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace
{
    // The display's inputs, -1 to 1 in 61 points.
    float curveInput (int j) { return 2.0f * (float) j / 60.0f - 1.0f; }

    /** The level the distortion module settles at for each of the display's inputs, held in turn
        long enough for its half-band filters and tone low-pass to settle; wet only, the tone wide
        open. The DC blocker of tube and rectify is undone from its recurrence, so what is left
        is the shaped level the curve shows. */
    std::vector<double> settledLevels (int mode, float drive)
    {
        constexpr size_t hold = 128;
        std::vector<float> in;
        for (int j = 0; j <= 60; ++j)
            in.insert (in.end(), hold, curveInput (j));

        fxtest::ModuleRun<tvl::Distortion> run (fxtest::fxValues ({ { tvl::FxField::dist_mode, (float) mode },
                                                                    { tvl::FxField::dist_drive, drive },
                                                                    { tvl::FxField::dist_tone, 20000.0f },
                                                                    { tvl::FxField::dist_mix, 1.0f } }),
                                                48000.0f);
        const auto out = run.processBoth (in);
        const auto distMode = tvl::Distortion::modeOf (mode);
        const bool blocked = distMode == tvl::DistMode::tube || distMode == tvl::DistMode::rectify;

        std::vector<double> levels;
        double unblocked = 0.0;
        for (size_t i = 0; i < out.size(); ++i)
        {
            // out[n] = z[n] - z[n-1] + pole out[n-1], run backwards.
            const double previous = i > 0 ? out[i - 1] : 0.0;
            unblocked = blocked ? unblocked + out[i] - (double) tvl::Distortion::dcBlockerPole * previous : out[i];

            if ((i + 1) % hold == 0)
                levels.push_back (unblocked);
        }

        return levels;
    }
}

TEST (DistortionCurve, IsTheLevelTheEffectSettlesAtForEachInput)
{
    for (int mode : { 0, 1, 2, 3, 4, 5, 9 })
        for (float drive : { 0.0f, 0.25f, 0.6f, 1.0f })
        {
            const auto levels = settledLevels (mode, drive);
            // The rectified curve is drawn half a unit lower, across the middle of the box.
            const double offset = mode == 5 ? -0.5 : 0.0;

            for (int j = 0; j <= 60; ++j)
            {
                SCOPED_TRACE (testing::Message() << "mode " << mode << ", drive " << drive << ", input " << curveInput (j));
                // The half-band pair passes a steady level to float rounding, and undoing the DC
                // blocker adds a little more: 1.8e-6 measured, where a pixel is 0.03.
                EXPECT_NEAR (ui::distortionCurve (mode, drive, curveInput (j)), levels[(size_t) j] + offset, 1.0e-5);
            }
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
