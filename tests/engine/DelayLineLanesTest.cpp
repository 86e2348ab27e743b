#include "engine/dsp/DelayLine.h"
#include "engine/dsp/DelayLineLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace
{
using tvl::Floats8;
using tvl::kLanes;

/** Eight DelayLines, the scalar path the lanes must match. */
struct ScalarLines
{
    std::array<tvl::DelayLine, kLanes> lines;

    void push (Floats8 x)
    {
        for (int j = 0; j < kLanes; ++j)
            lines[(size_t) j].push (x[j]);
    }

    bool isSilent() const
    {
        return std::all_of (lines.begin(), lines.end(), [] (const tvl::DelayLine& l) { return l.isSilent(); });
    }
};

void expectSameBits (Floats8 lanes, const ScalarLines& scalar, Floats8 delays)
{
    for (int j = 0; j < kLanes; ++j)
        EXPECT_EQ (std::bit_cast<std::uint32_t> (lanes[j]), std::bit_cast<std::uint32_t> (scalar.lines[(size_t) j].read (delays[j])))
            << "lane " << j << " delay " << delays[j];
}
} // namespace

TEST (DelayLineLanes, EveryLaneReadsAndRestsAsItsOwnDelayLine)
{
    constexpr int size = 37;
    tvl::DelayLineLanes lanes;
    ScalarLines scalar;
    lanes.setSize (size);

    for (auto& line : scalar.lines)
        line.setSize (size);

    std::mt19937 rng (3);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    // Short, fractional, whole, just under the size and several sizes back (wrapping).
    std::uniform_real_distribution<float> delay (0.0f, 3.0f * size);

    for (int t = 0; t < 400; ++t)
    {
        SCOPED_TRACE (t);
        Floats8 delays;

        for (int j = 0; j < kLanes; ++j)
            delays[j] = j == 0 ? (float) (t % (size + 1)) : delay (rng);

        expectSameBits (lanes.read (delays), scalar, delays);

        // Runs of +0 in every lane, then one lane at -0, then sound again.
        Floats8 x {};

        if (t % 100 >= 60)
            for (int j = 0; j < kLanes; ++j)
                x[j] = value (rng);
        else if (t % 100 == 59)
            x[3] = -0.0f;

        lanes.push (x);
        scalar.push (x);
        EXPECT_EQ (lanes.isSilent(), scalar.isSilent());
    }

    lanes.clear();

    for (auto& line : scalar.lines)
        line.clear();

    EXPECT_TRUE (lanes.isSilent());
    lanes.pushSilence (5);

    for (auto& line : scalar.lines)
        line.pushSilence (5);

    lanes.push (Floats8 {} + 0.5f);
    scalar.push (Floats8 {} + 0.5f);
    expectSameBits (lanes.read (Floats8 {} + 1.0f), scalar, Floats8 {} + 1.0f);
}

TEST (DelayLineLanes, ReadingAheadMatchesReadingAfterThePushes)
{
    constexpr int size = 50;
    tvl::DelayLineLanes lanes;
    lanes.setSize (size);

    std::mt19937 rng (5);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);

    // Start near the end of the line, so the pushes ahead wrap the write position.
    for (int t = 0; t < 3 * size - 4; ++t)
    {
        Floats8 x;

        for (int j = 0; j < kLanes; ++j)
            x[j] = value (rng);

        lanes.push (x);
    }

    for (int ahead = 0; ahead < 12; ++ahead)
    {
        SCOPED_TRACE (ahead);
        Floats8 delays;

        for (int j = 0; j < kLanes; ++j)   // every delay at least ahead + 1, as required
            delays[j] = (float) (ahead + 1) + 0.37f * (float) j + (float) (j % 2) * 20.0f;

        const Floats8 early = lanes.readAhead (delays, ahead);
        auto later = lanes;

        for (int k = 0; k < ahead; ++k)
            later.push (Floats8 {} + 9.0f);   // never read: every tap lies before these pushes

        const Floats8 expected = later.read (delays);

        for (int j = 0; j < kLanes; ++j)
            EXPECT_EQ (std::bit_cast<std::uint32_t> (early[j]), std::bit_cast<std::uint32_t> (expected[j])) << "lane " << j;
    }
}
