/*
 * Checks the arithmetic behind the filter display without opening a window: how a plot turns
 * frequencies, gains and resonances into pixels, and how a pointer position turns back into a
 * cutoff and a resonance. Expected curve heights come from a settled run of the engine's filter;
 * the rest are worked out by hand. The recurring 196 by 120 display has its plot at x 8 to 188 and
 * y 10 to 110, with y growing downward.
 */
#include "ui/widgets/FilterResponse.h"

#include "../support/SettledFilterGain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using Type = tvl::FilterType;

    constexpr Type allTypes[] = { Type::svf_lp, Type::svf_bp, Type::svf_hp, Type::svf_notch,
                                  Type::ladder_lp24, Type::ladder_lp12, Type::comb, Type::formant };
}

TEST (FilterResponseTest, TheCurveIsDrawnAtTheGainOfTheEnginesFilter)
{
    const auto plot = ui::FilterPlot::forSize (196, 120);   // plot 180 x 100: 0.6 dB a pixel
    const tvl::FilterSettings cases[] = {
        { Type::svf_lp,      20000.0f, 0.1f,  1.0f, 48000.0f },   // filter 1's defaults
        { Type::svf_lp,        300.0f, 1.0f,  1.0f, 48000.0f },
        { Type::svf_bp,       2000.0f, 0.5f,  1.0f, 44100.0f },
        { Type::svf_hp,        800.0f, 0.2f,  1.0f, 96000.0f },
        { Type::svf_notch,    1000.0f, 0.3f,  0.5f, 48000.0f },
        { Type::ladder_lp24,  5000.0f, 0.8f,  1.0f, 48000.0f },
        { Type::ladder_lp12,   120.0f, 0.4f,  0.7f, 48000.0f },
        { Type::comb,          250.0f, 0.9f,  1.0f, 48000.0f },
        { Type::formant,      3000.0f, 0.6f,  1.0f, 48000.0f },
    };

    for (const auto& settings : cases)
        for (int i = 0; i < ui::kFilterCurvePoints; i += 20)
        {
            SCOPED_TRACE (testing::Message() << "type " << (int) settings.type << ", cutoff " << settings.cutoffHz << ", point " << i);
            // The measured gain becomes a pixel row before the comparison, so a level beyond the
            // plot is clipped to its edge and only a difference that shows on the display can
            // fail.
            const auto measured = filtertest::settledGain (settings, ui::FilterPlot::hzAtPoint (i, ui::kFilterCurvePoints));
            // The display works the gain out from the filter's coefficients in double precision;
            // a running filter agrees within 0.01 dB, a sixtieth of a pixel here.
            EXPECT_NEAR (plot.curveY (i, { true, settings }), plot.yForMagnitude ((float) measured), 0.02f);
        }
}

// As y grows downward, EXPECT_LE in the notch check means "no lower on screen". A gain of 0.5 is
// -6.02 dB, about 10 pixels under the 0 dB row, and 0.4999 leaves a hair of room for rounding.
TEST (FilterResponseTest, AFilterThatIsOffOrAllDryIsFlatAndHalfDryFillsTheNotch)
{
    const auto plot = ui::FilterPlot::forSize (196, 120);
    const float zeroDb = plot.yForMagnitude (1.0f);

    for (int i = 0; i < ui::kFilterCurvePoints; ++i)
    {
        SCOPED_TRACE (i);

        for (auto type : allTypes)
        {
            EXPECT_FLOAT_EQ (plot.curveY (i, { false, { type, 800.0f, 0.9f, 1.0f, 48000.0f } }), zeroDb) << (int) type;
            EXPECT_FLOAT_EQ (plot.curveY (i, { true, { type, 800.0f, 0.9f, 0.0f, 48000.0f } }), zeroDb) << (int) type;
        }

        // Half dry, the notch never falls more than 6 dB below the dry level.
        for (float resonance : { 0.0f, 0.5f, 1.0f })
            EXPECT_LE (plot.curveY (i, { true, { Type::svf_notch, 800.0f, resonance, 0.5f, 48000.0f } }), plot.yForMagnitude (0.4999f))
                << resonance;
    }
}

TEST (FilterResponseTest, PlotMapsThreeDecadesAcrossAndSixtyDecibelsUp)
{
    const auto plot = ui::FilterPlot::forSize (196, 120);   // plot 180 x 100, bottom at 110
    EXPECT_FLOAT_EQ (plot.width, 180.0f);
    EXPECT_FLOAT_EQ (plot.bottom, 110.0f);

    // The frequency axis is logarithmic: 632.4555 is the square root of 20 * 20000, so it falls
    // midway, at 8 + 180 / 2 = 98.
    EXPECT_FLOAT_EQ (plot.xForHz (20.0f), 8.0f);
    EXPECT_NEAR (plot.xForHz (632.4555f), 98.0f, 1.0e-3f);
    EXPECT_NEAR (plot.xForHz (20000.0f), 188.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (ui::FilterPlot::hzAtPoint (0, 221), 20.0f);
    EXPECT_NEAR (ui::FilterPlot::hzAtPoint (220, 221), 20000.0f, 0.1f);

    struct Case { float magnitude, expectY; };
    // The row is 50 - dB / 0.6, held between 10 and 110, so the plot shows +24 dB down to -36 dB.
    // A gain of 0.01 would land at 116.7 and stops at 110. NaN must take the bottom row, as
    // silence does, while infinity takes the top.
    const Case levels[] = {
        { 1.0f, 50.0f },                                        // 0 dB at 0.6 of the height
        { 50.0f, 10.0f },                                       // +34 dB clipped to the top
        { 0.1f, 50.0f + 100.0f * 20.0f / 60.0f },               // -20 dB
        { 0.01f, 110.0f },                                      // -40 dB, below the plot
        { 0.0f, 110.0f },
        { std::numeric_limits<float>::quiet_NaN(), 110.0f },
        { std::numeric_limits<float>::infinity(), 10.0f },
    };

    for (const auto& c : levels)
        EXPECT_NEAR (plot.yForMagnitude (c.magnitude), c.expectY, 1.0e-3f) << c.magnitude;

    EXPECT_FLOAT_EQ (plot.yForResonance (0.0f), 102.0f);
    EXPECT_FLOAT_EQ (plot.yForResonance (1.0f), 18.0f);
}

TEST (FilterResponseTest, PointerMapsToCutoffAndResonanceWithinTheirRanges)
{
    // What a display too small to map must hand back. Neither value is a mapped result in the
    // table, so a kept one can be told apart.
    const ui::FilterHandle start { 440.0f, 0.25f };

    // Plot 180 x 100: resonance 1 at y 18, 0 at y 102.
    struct Case { const char* what; int w, h; float x, y; float cutoff, resonance; };
    // The plot is 16 pixels narrower and 20 shorter than the display, so width 16 or height 20
    // leaves nothing to map. At height 36, insets of 8 pixels bring both resonance rows to y 18.
    // In the middle case, (102 - 60) / 84 gives resonance 0.5.
    const Case cases[] = {
        { "left edge, top",                 196, 120,    8.0f,   18.0f,    20.0f, 1.0f },
        { "right edge, bottom row",         196, 120,  188.0f,  102.0f, 20000.0f, 0.0f },
        { "beyond the right, above the top", 196, 120, 400.0f,  -50.0f, 20000.0f, 1.0f },
        { "left of the plot, below it",     196, 120,  -30.0f,  500.0f,    20.0f, 0.0f },
        { "middle",                         196, 120,   98.0f,   60.0f, 632.4555f, 0.5f },
        { "no width: cutoff kept",           16, 120,   40.0f,   60.0f,   440.0f, 0.5f },
        { "no height: resonance kept",      196,  20,   98.0f,   18.0f, 632.4555f, 0.25f },
        { "no size at all: both kept",        0,   0,    0.0f,    0.0f,   440.0f, 0.25f },
        { "36 high: resonance rows meet",   196,  36,   98.0f,   18.0f, 632.4555f, 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto handle = ui::handleForPointer (c.w, c.h, c.x, c.y, start);
        EXPECT_NEAR (handle.cutoffHz, c.cutoff, c.cutoff * 1.0e-4f);
        EXPECT_NEAR (handle.resonance, c.resonance, 1.0e-5f);
    }

    // Every small size gives finite values wherever the pointer is.
    for (int w = 0; w <= 40; w += 4)
        for (int h = 0; h <= 40; ++h)
            for (float x : { -5.0f, 0.0f, 8.0f, 30.0f })
                for (float y : { -5.0f, 0.0f, 18.0f, 20.0f, 50.0f })
                {
                    // The loops hit width 16 and heights 20 and 36 exactly, where a span is zero
                    // and dividing by it would give a non-finite result.
                    const auto handle = ui::handleForPointer (w, h, x, y, start);
                    ASSERT_TRUE (std::isfinite (handle.cutoffHz) && std::isfinite (handle.resonance)) << w << " x " << h;
                }
}
