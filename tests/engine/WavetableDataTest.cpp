/*
 * Checks how user frames become a playable table: the frame count and name carry over, an empty
 * set gives no table, and frames beyond the limit are dropped before the level is scaled.
 */
#include "engine/wavetable/WavetableData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
std::vector<float> sineFrame (float amplitude)
{
    std::vector<float> frame (tvl::kFrameSize);
    for (size_t n = 0; n < frame.size(); ++n)
        frame[n] = amplitude * (float) std::sin (2.0 * std::numbers::pi * (double) n / tvl::kFrameSize);
    return frame;
}
}

TEST (WavetableData, BuildGivesNothingForNoFramesAndOneTableFrameForEachFrame)
{
    tvl::WavetableData data;
    EXPECT_EQ (data.name, "User");
    EXPECT_EQ (data.build(), nullptr);

    data.name = "Mine";
    data.frames = { sineFrame (0.5f), sineFrame (0.25f), sineFrame (1.0f) };
    const auto table = data.build();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->name, "Mine");
    EXPECT_EQ (table->frameCount, 3);
    EXPECT_EQ (data.name, "Mine");
}

TEST (WavetableData, BuildNeverMakesMoreThanTheMostFrames)
{
    tvl::WavetableData data;
    data.frames.assign (300, sineFrame (0.5f));
    // If frame 299 counted towards the peak, the 0.5 frames would stay at 0.5. Index 512 is a
    // quarter of the way through the first frame, where its sine crests, so it shows which peak
    // was used.
    data.frames[299] = sineFrame (1.0f);

    const auto table = data.build();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->frameCount, tvl::kMaxFrames);
    EXPECT_EQ (table->data.size(), (size_t) tvl::kMaxFrames * tvl::kNumMipLevels * tvl::kMipStride);

    // The louder frame beyond the limit is dropped, so the kept frames peak at 1 by themselves.
    EXPECT_NEAR (table->data[512], 1.0f, 1e-6);
}
