/*
 * Checks the geometry of a wavetable slice: where a depth from 0 to 1 puts it, how its outline
 * blends neighbouring frames, and what an empty table or a NaN depth yields; the caption text is
 * checked last. The drawing tests with samples share one two-frame table whose frames cancel, so
 * the expected shape follows from simple arithmetic. Y grows downwards, so a positive sample lies
 * above the baseline at a smaller y.
 */
#include "ui/widgets/WavetableSlice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

    std::vector<float> sineCycle (float amplitude)
    {
        std::vector<float> cycle ((size_t) tvl::kFrameSize);
        // Dividing by the frame size, not by one less, leaves the last sample one step short of
        // the start, so the cycle repeats without a doubled point.
        for (size_t i = 0; i < cycle.size(); ++i)
            cycle[i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * (double) i / (double) tvl::kFrameSize);
        return cycle;
    }

    /** Two frames: a sine, then the same sine upside down. */
    const tvl::Wavetable& upAndDown()
    {
        // Built once, on first use; the static keeps the table alive behind the returned
        // reference.
        static const auto table = tvl::Wavetable::fromCycles ("Up and down", { sineCycle (1.0f), sineCycle (-1.0f) });
        return *table;
    }
}

TEST (WavetableSliceTest, DepthPlacesTheSliceObliquelyAndIsClampedToTheStack)
{
    // Inner area 200 x 100: amplitude 27, front baseline 12 + 100 - 32.4.
    struct Case { float depth; float left, baseline; };
    // From front to back the slice moves 60 right and 35.2 up: at depth 0.5, left is 14 + 30 = 44
    // and the baseline 79.6 - 17.6 = 62. Depths beyond 0 or 1 stop at that end, and NaN counts as
    // the front.
    const Case cases[] = {
        { 0.0f,  14.0f, 79.6f },
        { 0.5f,  44.0f, 62.0f },
        { 1.0f,  74.0f, 44.4f },
        { 1.7f,  74.0f, 44.4f },
        { -0.2f, 14.0f, 79.6f },
        { notANumber, 14.0f, 79.6f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.depth);
        const ui::WavetableSlice slice (c.depth, 200.0f, 100.0f);
        EXPECT_NEAR (slice.left, c.left, 1.0e-4f);
        EXPECT_NEAR (slice.baseline, c.baseline, 1.0e-4f);
        EXPECT_FLOAT_EQ (slice.width, 140.0f);
        EXPECT_FLOAT_EQ (slice.amplitude, 27.0f);

        const auto bounds = slice.path (upAndDown(), false).getBounds();
        ASSERT_TRUE (std::isfinite (bounds.getY()) && std::isfinite (bounds.getHeight()));
        EXPECT_FLOAT_EQ (bounds.getX(), c.left);
        EXPECT_NEAR (bounds.getRight(), c.left + 140.0f, 1.0e-3f);
    }
}

TEST (WavetableSliceTest, BetweenFramesTheOutlineBlendsTheTwoNearest)
{
    const auto& table = upAndDown();

    // The front is the sine, the back the sine upside down, and halfway they cancel to a flat
    // line on the baseline.
    const ui::WavetableSlice front (0.0f, 200.0f, 100.0f), middle (0.5f, 200.0f, 100.0f), back (1.0f, 200.0f, 100.0f);
    const auto frontBounds = front.path (table, false).getBounds();
    EXPECT_NEAR (frontBounds.getY(), front.baseline - 27.0f, 0.05f);
    EXPECT_NEAR (frontBounds.getBottom(), front.baseline + 27.0f, 0.05f);

    const auto middleBounds = middle.path (table, false).getBounds();
    EXPECT_NEAR (middleBounds.getY(), middle.baseline, 1.0e-3f);
    EXPECT_NEAR (middleBounds.getHeight(), 0.0f, 1.0e-3f);

    // A quarter of the way along, the back frame's crest points down; closed, it is filled
    // between the outline and the baseline only.
    EXPECT_TRUE (back.path (table, false).contains (back.left + 0.25f * back.width, back.baseline + 20.0f));
    EXPECT_TRUE (back.path (table, true).contains (back.left + 0.25f * back.width, back.baseline + 20.0f));
    EXPECT_FALSE (back.path (table, true).contains (back.left + 0.25f * back.width, back.baseline - 20.0f));
}

TEST (WavetableSliceTest, ATableWithoutSamplesDrawsNothing)
{
    const auto empty = tvl::Wavetable::fromCycles ("Empty", {});
    ASSERT_EQ (empty->frameCount, 0);
    EXPECT_TRUE (ui::WavetableSlice (0.5f, 200.0f, 100.0f).path (*empty, true).isEmpty());
}

TEST (WavetableSliceTest, CaptionNamesTheTableAndTheSelectedFrame)
{
    struct Case { const char* name; float position; int frames; const char* expect; };
    // The number shown is position * (frames - 1), rounded, plus one: 0.999 * 255 = 254.745 rounds
    // to 255 and shows as 256. NaN selects the first frame.
    const Case cases[] = {
        { "Basic Shapes", 0.0f,  4,   "BASIC SHAPES  1/4" },
        { "Big",          1.0f,  64,  "BIG  64/64" },
        { "Half",         0.5f,  4,   "HALF  3/4" },       // 1.5 rounds up
        { "One",          0.8f,  1,   "ONE  1/1" },
        { "Full",         0.999f, 256, "FULL  256/256" },
        { "Odd",          notANumber, 8, "ODD  1/8" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ui::wavetableCaption (c.name, c.position, c.frames), c.expect);
}
