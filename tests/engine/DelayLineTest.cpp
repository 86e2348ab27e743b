/*
 * Pins down the delay line as a ring with interpolated reads: its length for a time in seconds,
 * the sample a delay reaches, and what clearing or resizing resets. A read lies the given delay
 * behind the write position, so each push moves the same delay one sample later. Pushed ramps make
 * every expected value easy to work out by hand.
 */
#include "engine/dsp/DelayLine.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (DelayLine, EffectLineLengthsAreSinglePrecisionProducts)
{
    struct Case { const char* line; float seconds; int at48000, at44100; };
    // 2.6f lies just below 2.6, so its product with 48000 falls short of 124800 and truncates to
    // 124799; four guard samples make 124803.
    const Case cases[] = {
        { "chorus", 0.05f, 2404, 2209 },
        { "resonator", 0.1f, 4804, 4414 },
        { "delay", 2.6f, 124803, 114663 },
        { "reverb line", 0.2f, 9604, 8824 },
        { "reverb pre-delay", 0.21f, 10084, 9265 },
        { "reverb diffuser and flanger", 0.02f, 964, 886 },
        { "hyper input", 0.06f, 2884, 2650 },
        { "hyper cross", 0.03f, 1444, 1327 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        EXPECT_EQ (tvl::delayLineLength (c.seconds, 48000.0f), c.at48000);
        EXPECT_EQ (tvl::delayLineLength (c.seconds, 44100.0f), c.at44100);
    }

    // The fracture rings have no guard samples.
    EXPECT_EQ (tvl::samplesIn (4.0f, 48000.0f), 192000);
    EXPECT_EQ (tvl::samplesIn (4.0f, 44100.0f), 176400);
}

TEST (DelayLine, ReadsBeforeAndAfterTheWriteDifferByOneSample)
{
    tvl::DelayLine line;
    line.setSize (16);

    for (int i = 1; i <= 40; ++i)   // wraps the ring twice
    {
        const float before = line.read (3.0f);
        line.push ((float) i);
        const float after = line.read (3.0f);

        // At i = 5 delay 3 gives 2 before the push and 3 after it; the max covers slots still
        // zero.
        EXPECT_EQ (before, (float) std::max (i - 3, 0));
        EXPECT_EQ (after, (float) std::max (i - 2, 0));
        EXPECT_EQ (line.read (1.0f), (float) i);   // after the write, delay 1 is the sample just written
    }
}

TEST (DelayLine, InterpolatesLinearlyAcrossTheWrap)
{
    tvl::DelayLine line;
    line.setSize (8);

    for (int i = 0; i < 10; ++i)   // positions 0 and 1 now hold 80 and 90, position 7 holds 70
        line.push ((float) i * 10.0f);

    // The write position is 2, so delay 1.25 reads position 0.75: a quarter of 80 plus three
    // quarters of 90 is 87.5.
    struct Case { float delay, expect; };
    const Case cases[] = {
        { 1.0f, 90.0f }, { 1.25f, 87.5f }, { 2.5f, 75.0f },   // 2.5 straddles positions 7 and 0
        { 7.75f, 22.5f },                                      // the oldest pair
        { 8.0f, 20.0f }, { 9.5f, 85.0f },                      // past the size: wraps around
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.delay);
        EXPECT_FLOAT_EQ (line.read (c.delay), c.expect);
    }
}

TEST (DelayLine, ClearKeepsSizeAndWritePositionAndSetSizeRestarts)
{
    tvl::DelayLine line;
    line.setSize (8);

    for (int i = 0; i < 5; ++i)
        line.push (1.0f);

    line.clear();
    EXPECT_EQ (line.getSize(), 8);
    EXPECT_EQ (line.getWritePosition(), 5);

    // Eight whole delays visit every slot of the ring.
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ (line.read ((float) d), 0.0f);

    // The old write position, 5, would lie outside a line of five samples.
    line.setSize (5);
    EXPECT_EQ (line.getSize(), 5);
    EXPECT_EQ (line.getWritePosition(), 0);
}
