/*
 * Pins down how a plot turns shape coordinates into pixels and back, and which value each shape
 * has at a given phase. The mapping is checked at known positions in both directions, then on
 * sizes that leave no room inside the margins. The shape values are checked against one table of
 * cases, with a ramp as the custom shape's data.
 */
#include "ui/widgets/LfoPlot.h"

#include "engine/EngineConstants.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

TEST (LfoPlot, MapsShapePointsToPixelsAndBack)
{
    const ui::LfoPlot plot { 560.0f, 240.0f };   // xs 532, M 200, centre line at 120
    EXPECT_EQ (plot.xs, 532.0f);
    EXPECT_EQ (plot.M, 200.0f);
    EXPECT_EQ (plot.cy, 120.0f);

    struct Case { float x, y, px, py; };
    // The last row, traced: 14 + 532 x 0.25 = 147 and 120 - 100 x 0.5 = 70, since y spans half of
    // M on either side of the centre line.
    const Case corners[] = { { 0.0f, 1.0f, 14.0f, 20.0f }, { 1.0f, -1.0f, 546.0f, 220.0f }, { 0.5f, 0.0f, 280.0f, 120.0f }, { 0.25f, 0.5f, 147.0f, 70.0f } };

    for (const auto& c : corners)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (plot.toScreen (c.x, c.y), juce::Point<float> (c.px, c.py));
        EXPECT_FLOAT_EQ (plot.xAt (c.px), c.x);
        EXPECT_FLOAT_EQ (plot.yAt (c.py), c.y);
    }

    // x is clamped to the cycle, y is not: the drag limits it itself.
    EXPECT_EQ (plot.xAt (-100.0f), 0.0f);
    EXPECT_EQ (plot.xAt (2000.0f), 1.0f);
    EXPECT_FLOAT_EQ (plot.yAt (0.0f), 1.2f);
    EXPECT_FLOAT_EQ (plot.yAt (240.0f), -1.2f);
}

TEST (LfoPlot, APlotWithNoWidthOrHeightMapsThePointerToFiniteValues)
{
    // The margins take 28 pixels of width and 40 of height, so 28 x 40 leaves spans of exactly
    // zero to divide by; the other sizes fall short of the margins in one direction or both.
    for (const auto size : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (28.0f, 40.0f), juce::Point<float> (10.0f, 300.0f), juce::Point<float> (600.0f, 12.0f) })
    {
        SCOPED_TRACE (size.toString());
        const ui::LfoPlot plot { size.x, size.y };

        for (const float p : { -1.0e6f, 0.0f, 14.0f, 20.0f, 1.0e6f })
        {
            EXPECT_TRUE (std::isfinite (plot.xAt (p)));
            EXPECT_TRUE (std::isfinite (plot.yAt (p)));
            EXPECT_GE (plot.xAt (p), 0.0f);
            EXPECT_LE (plot.xAt (p), 1.0f);
        }
    }
}

TEST (LfoPlot, ValueFollowsEachShape)
{
    // Each entry holds its own phase, so a result tells which entry was read: 0.0039 x 256 = 0.998
    // must still give entry 0, without rounding up or interpolating, and phase 1 must stay on the
    // last entry.
    std::array<float, tvl::kLfoTableSize> ramp {};
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / (float) ramp.size();

    // The order matters, as these numbers are passed on as the shape; unknown is the first one
    // past custom.
    enum { sine, triangle, sawUp, sawDown, square, sampleHold, custom, unknown };
    struct Case { int shape; float t; float expected; };
    const Case cases[] = {
        { sine, 0.25f, 1.0f },          { sine, 0.75f, -1.0f },
        { triangle, 0.125f, 0.5f },     { triangle, 0.25f, 1.0f },      { triangle, 0.5f, 0.0f },   { triangle, 0.9f, -0.4f },
        { sawUp, 0.75f, 0.5f },         { sawDown, 0.75f, -0.5f },
        { square, 0.49f, 1.0f },        { square, 0.5f, -1.0f },
        { sampleHold, 0.0f, 0.6f },     { sampleHold, 0.3f, 0.9f },     { sampleHold, 0.99f, -0.1f }, { sampleHold, 1.0f, -0.1f },
        { custom, 0.5f, 0.5f },         { custom, 0.0039f, 0.0f },      { custom, 1.0f, 255.0f / 256.0f },
        { unknown, 0.3f, 0.0f },
        { sawUp, std::numeric_limits<float>::quiet_NaN(), -1.0f },     // a non-finite phase reads as 0
        { custom, std::numeric_limits<float>::infinity(), 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (ui::lfoPlotValue (c.shape, c.t, ramp.data()), c.expected, 1.0e-5f) << "shape " << c.shape << " at " << c.t;

    // Without a table the custom shape reads 0, where the ramp gave 0.5 at this phase.
    EXPECT_EQ (ui::lfoPlotValue (custom, 0.5f, nullptr), 0.0f);
}
