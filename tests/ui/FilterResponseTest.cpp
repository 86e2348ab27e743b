#include "ui/widgets/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using Type = tvl::FilterType;

    float decibels (float magnitude) { return 20.0f * std::log10 (magnitude); }

    constexpr Type allTypes[] = { Type::svf_lp, Type::svf_bp, Type::svf_hp, Type::svf_notch,
                                  Type::ladder_lp24, Type::ladder_lp12, Type::comb, Type::formant };
}

// Levels worked out by hand from each type's transfer function at points where it is simple:
// at, a decade below and a decade above the cutoff, and a comb at half its period.
TEST (FilterResponseTest, EachTypeHasItsModelledLevelAtItsDefiningFrequencies)
{
    struct Case { const char* what; Type type; float hz, cutoff, resonance, expectDb; };
    const Case cases[] = {
        { "low-pass at cutoff, k = 2",              Type::svf_lp,      1000.0f,  1000.0f, 0.0f, -6.0206f },
        { "low-pass peak at cutoff, k = 0.02",      Type::svf_lp,      1000.0f,  1000.0f, 1.0f, 33.9794f },
        { "low-pass a decade below",                Type::svf_lp,       100.0f,  1000.0f, 0.0f, -0.0864f },
        { "low-pass a decade above, 40 dB/decade",  Type::svf_lp,     10000.0f,  1000.0f, 0.0f, -40.0864f },
        { "band-pass is unity at its centre",       Type::svf_bp,      1000.0f,  1000.0f, 0.7f, 0.0f },
        { "band-pass a decade above",               Type::svf_bp,     10000.0f,  1000.0f, 0.0f, -14.0658f },
        { "high-pass at cutoff",                    Type::svf_hp,       100.0f,   100.0f, 0.0f, -6.0206f },
        { "high-pass a decade above",               Type::svf_hp,     10000.0f,  1000.0f, 0.0f, -0.0864f },
        { "notch a decade above",                   Type::svf_notch,  10000.0f,  1000.0f, 0.0f, -0.1737f },
        { "24 dB ladder at cutoff, four poles",     Type::ladder_lp24,  1000.0f,  1000.0f, 0.0f, -12.0412f },
        { "24 dB ladder with feedback 2.1",         Type::ladder_lp24,  1000.0f,  1000.0f, 0.5f, 0.6600f },
        { "12 dB ladder at cutoff, two poles",      Type::ladder_lp12,  1000.0f,  1000.0f, 0.0f, -6.0206f },
        { "12 dB ladder, feedback over four poles", Type::ladder_lp12,  1000.0f,  1000.0f, 0.5f, 6.6806f },
        { "comb peak at its period",                Type::comb,         1000.0f,  1000.0f, 0.0f, 3.5218f },
        { "comb peak, g = 0.98",                    Type::comb,         2000.0f,  1000.0f, 1.0f, 28.1308f },
        { "comb trough at half its period",         Type::comb,          500.0f,  1000.0f, 0.0f, -15.5630f },
        { "formant: first vowel's first formant",   Type::formant,       730.0f,    20.0f, 0.0f, 4.8069f },
        { "formant: last vowel's first formant",    Type::formant,       300.0f, 20000.0f, 0.0f, 4.1739f },
        { "formant: middle vowel, narrow bands",    Type::formant,      2290.0f, 632.4555f, 1.0f, 1.0402f },
        { "formant: far above every band",          Type::formant,      5000.0f,    20.0f, 0.0f, -12.5019f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The model runs in double; 0.01 dB covers the float inputs and the rounding of the
        // hand-worked figures.
        EXPECT_NEAR (decibels (ui::filterMagnitude (c.type, c.hz, c.cutoff, c.resonance, 1.0f)), c.expectDb, 0.01f);
    }

    EXPECT_LT (ui::filterMagnitude (Type::svf_notch, 1000.0f, 1000.0f, 0.3f, 1.0f), 1.0e-6f);
}

TEST (FilterResponseTest, TheDrySignalAddsInPhase)
{
    for (float hz = 20.0f; hz <= 20000.0f; hz *= 1.2f)
    {
        SCOPED_TRACE (hz);

        for (auto type : allTypes)
            EXPECT_FLOAT_EQ (ui::filterMagnitude (type, hz, 800.0f, 0.9f, 0.0f), 1.0f) << (int) type;

        // Half dry fills the notch: never more than 6 dB below the dry level.
        for (float resonance : { 0.0f, 0.5f, 1.0f })
            EXPECT_GE (ui::filterMagnitude (Type::svf_notch, hz, 800.0f, resonance, 0.5f), 0.4999f) << resonance;
    }

    EXPECT_NEAR (ui::filterMagnitude (Type::svf_notch, 800.0f, 800.0f, 0.5f, 0.5f), 0.5f, 1.0e-6f);
}

TEST (FilterResponseTest, PlotMapsThreeDecadesAcrossAndSixtyDecibelsUp)
{
    const auto plot = ui::FilterPlot::forSize (196, 120);   // plot 180 x 100, bottom at 110
    EXPECT_FLOAT_EQ (plot.width, 180.0f);
    EXPECT_FLOAT_EQ (plot.bottom, 110.0f);

    EXPECT_FLOAT_EQ (plot.xForHz (20.0f), 8.0f);
    EXPECT_NEAR (plot.xForHz (632.4555f), 98.0f, 1.0e-3f);
    EXPECT_NEAR (plot.xForHz (20000.0f), 188.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (ui::FilterPlot::hzAtPoint (0, 221), 20.0f);
    EXPECT_NEAR (ui::FilterPlot::hzAtPoint (220, 221), 20000.0f, 0.1f);

    struct Case { float magnitude, expectY; };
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
    const ui::FilterHandle start { 440.0f, 0.25f };

    // Plot 180 x 100: resonance 1 at y 18, 0 at y 102.
    struct Case { const char* what; int w, h; float x, y; float cutoff, resonance; };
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
                    const auto handle = ui::handleForPointer (w, h, x, y, start);
                    ASSERT_TRUE (std::isfinite (handle.cutoffHz) && std::isfinite (handle.resonance)) << w << " x " << h;
                }
}
