#include "ui/views/WavetableViewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ui::tableview;

TEST (WavetableViewGeometry, StripRowsAndScrollStopAtTheLastFrame)
{
    // The third visible row (y 92..137) with the strip scrolled to frame 5 holds frame 7.
    EXPECT_EQ (stripFrameAt (2 * 46, 5), 7);
    EXPECT_EQ (stripFrameAt (2 * 46 + 45, 5), 7);
    EXPECT_EQ (stripFrameAt (0, 0), 0);

    // A strip of 468 pixels shows ten whole rows; one notch (deltaY 0.125) moves one row.
    struct Case { const char* name; int scroll; float deltaY; int numFrames; int expect; };
    const Case cases[] = {
        { "one notch down",                 0, -0.125f, 32, 1 },
        { "down past the end stops there",  20, -2.0f,  32, 22 },
        { "up past the top stops at 0",     3,  2.0f,   32, 0 },
        { "fewer frames than rows stays",   0, -1.0f,   6,  0 },
        { "a shrunk table pulls it back",   30, 0.0f,   12, 2 },
        { "less than a row does nothing",   4, -0.1f,   32, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (scrolledStrip (c.scroll, c.deltaY, c.numFrames, 468), c.expect);
    }
}

TEST (WavetableViewGeometry, WavePositionsMapToSamplesAndSaturatingValues)
{
    struct Case { float x, y; int sample; float value; };
    const Case cases[] = {
        { 0.0f,    100.0f, 0,    0.0f },
        { 414.0f,  4.0f,   1024, 1.0f },    // inside the top 5 %: saturates
        { 827.9f,  145.0f, 2047, -0.5f },
        { 828.0f,  195.0f, 2047, -1.0f },
        { -5.0f,   55.0f,  0,    0.5f },
        { 2000.0f, 250.0f, 2047, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (waveSampleAt (c.x, 828.0f), c.sample);
        EXPECT_FLOAT_EQ (waveValueAt (c.y, 200.0f), c.value);
    }
}

TEST (WavetableViewGeometry, StrokesSetOneSampleOrEverySampleOnTheLine)
{
    const float w = 828.0f, h = 200.0f;
    const std::vector<float> before (2048, 0.25f);

    {
        SCOPED_TRACE ("a click without a move sets exactly one sample");
        auto frame = before;
        drawStroke (frame, { 414.0f, 10.0f }, { 414.0f, 10.0f }, w, h);
        for (size_t k = 0; k < frame.size(); ++k)
            ASSERT_EQ (frame[k], k == 1024 ? 1.0f : 0.25f) << k;
    }

    for (bool leftward : { false, true })
    {
        SCOPED_TRACE (leftward ? "one move from right to left" : "one move from left to right");
        auto frame = before;
        const juce::Point<float> top { 0.0f, 10.0f }, bottom { w, 145.0f };
        drawStroke (frame, leftward ? bottom : top, leftward ? top : bottom, w, h);

        // All 2048 samples lie on the line from +1 at sample 0 to -0.5 at sample 2047.
        for (int k = 0; k < 2048; ++k)
            ASSERT_NEAR (frame[(size_t) k], 1.0f - 1.5f * (float) k / 2047.0f, 1.0e-6f) << k;
    }
}

TEST (WavetableViewGeometry, BarHitTestUsesThePaintsFloatWidth)
{
    // 828 wide: bars of 12.8125 pixels, so a whole-pixel width would drift by 52 pixels by bar 63.
    for (float w : { 828.0f, 300.0f, 140.0f })
    {
        SCOPED_TRACE (w);
        const float bw = barWidth (w);
        EXPECT_FLOAT_EQ (bw, (w - 8.0f) / 64.0f);

        for (int i = 0; i < 64; ++i)
        {
            const float left = 4.0f + (float) i * bw;   // where the paint puts bar i
            ASSERT_EQ (barAt (left + 0.5f * (bw - 2.0f), w), i);
        }

        EXPECT_EQ (barAt (0.0f, w), 0);
        EXPECT_EQ (barAt (w + 100.0f, w), 63);
    }

    // The bars' field runs from 16, under the label, to 4 above the bottom: 150 high at 170.
    EXPECT_FLOAT_EQ (barsHeight (170.0f), 150.0f);
    EXPECT_FLOAT_EQ (barLevelAt (16.0f, 170.0f), 1.0f);
    EXPECT_FLOAT_EQ (barLevelAt (166.0f, 170.0f), 0.0f);
    EXPECT_FLOAT_EQ (barLevelAt (91.0f, 170.0f), 0.5f);
    EXPECT_FLOAT_EQ (barLevelAt (4.0f, 170.0f), 1.0f);
    EXPECT_FLOAT_EQ (barLevelAt (-20.0f, 170.0f), 1.0f);

    // A view too low for a field still maps every y to a level.
    EXPECT_FLOAT_EQ (barsHeight (10.0f), 1.0f);
    EXPECT_FLOAT_EQ (barLevelAt (5.0f, 10.0f), 1.0f);
}

TEST (WavetableViewGeometry, BarSetterScalesToTheTallestBarButAtLeastHalf)
{
    struct Case { const char* name; float tallest; float level; float expect; };
    const Case cases[] = {
        { "every bar below 0.5: the top gives 0.5", 0.3f, 1.0f, 0.5f },
        { "tallest 0.8: the top gives 0.8",         0.8f, 1.0f, 0.8f },
        { "half way is a quarter of that",          0.8f, 0.5f, 0.2f },
        { "a silent frame still gets a bar",        0.0f, 1.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> bars (64, 0.0f);
        bars[0] = c.tallest;
        setBar (bars, 9, c.level);
        EXPECT_FLOAT_EQ (bars[9], c.expect);
        EXPECT_FLOAT_EQ (bars[0], c.tallest);
    }
}
