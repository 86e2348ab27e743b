#include "engine/voice/SubOsc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using tvl::SubShape;

constexpr float kRate = 48000.0f;
constexpr float kSqrt2 = std::numbers::sqrt2_v<float>;

// One sample of `shape` from `phase` at level 1 and centre; 480 Hz makes dt 0.01.
float valueAt (SubShape shape, double phase, float hz = 480.0f)
{
    tvl::SubOsc sub;
    sub.phase = phase;
    float left = 0.0f, right = 0.0f, mono = 0.0f;
    sub.render (shape, hz, 1.0f, 0.0f, kRate, &left, &right, &mono, 1);
    return mono;
}
}

TEST (SubOsc, ShapesFollowTheirFormulas)
{
    // Inside dt of a jump the polyBLEP residual applies: at half of dt before or after it, +-0.25.
    struct Case { SubShape shape; double phase; float expected; };
    const Case cases[] = {
        { SubShape::sine, 0.25, 1.0f },
        { SubShape::sine, 0.75, -1.0f },
        { SubShape::triangle, 0.0, -1.0f },
        { SubShape::triangle, 0.25, 0.0f },
        { SubShape::triangle, 0.5, 1.0f },
        { SubShape::triangle, 0.875, -0.5f },
        { SubShape::saw, 0.25, -0.5f },
        { SubShape::saw, 0.75, 0.5f },
        { SubShape::saw, 0.005, -0.74f },     // 2p - 1 - (-0.25)
        { SubShape::saw, 0.995, 0.74f },      // 2p - 1 - 0.25
        { SubShape::square, 0.25, 1.0f },
        { SubShape::square, 0.75, -1.0f },
        { SubShape::square, 0.495, 0.75f },   // the falling jump at one half
        { SubShape::square, 0.505, -0.75f },
        { SubShape::square, 0.005, 0.75f },   // the rising jump at 0
        { SubShape::square, 0.995, -0.75f },
        { static_cast<SubShape> (4), 0.25, 1.0f },    // outside the list: sine
        { static_cast<SubShape> (-1), 0.75, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "shape " << (int) c.shape << " phase " << c.phase);
        // Single-precision evaluation of the formulas: a few float steps.
        EXPECT_NEAR (valueAt (c.shape, c.phase), c.expected, 2.0e-6f);
    }
}

TEST (SubOsc, PhaseAdvancesByAnIncrementCappedAtFortyFivePercent)
{
    struct Case { float hz; int samples; double phase; };
    const Case cases[] = {
        { 480.0f, 1, 0.01 },
        { 480.0f, 150, 0.5 },
        { 24000.0f, 1, 0.45 },     // half the rate, capped
        { 96000.0f, 3, 0.35 },     // 1.35 wrapped once
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        tvl::SubOsc sub;
        std::vector<float> left ((size_t) c.samples), right ((size_t) c.samples), mono ((size_t) c.samples);
        sub.render (SubShape::saw, c.hz, 1.0f, 0.0f, kRate, left.data(), right.data(), mono.data(), c.samples);
        // dt is single precision, so the phase is within a float step of the decimal.
        EXPECT_NEAR (sub.phase, c.phase, 1.0e-6);
    }
}

TEST (SubOsc, LevelAndPanFollowThePanLaw)
{
    struct Case { float level, pan, left, right; };
    const Case cases[] = {
        { 1.0f, 0.0f, 1.0f, 1.0f },
        { 1.0f, -1.0f, kSqrt2, 0.0f },
        { 1.0f, 1.0f, 0.0f, kSqrt2 },
        { 1.0f, 0.5f, 0.5411961f, 1.3065630f },
        { 0.5f, -0.5f, 0.5f * 1.3065630f, 0.5f * 0.5411961f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "level " << c.level << " pan " << c.pan);
        tvl::SubOsc sub;
        sub.phase = 0.25;
        float left = 0.5f, right = 0.5f, mono = 3.0f;
        sub.render (SubShape::sine, 480.0f, c.level, c.pan, kRate, &left, &right, &mono, 1);

        EXPECT_NEAR (left, 0.5f + c.left, 1.0e-6f);     // added into what was there
        EXPECT_NEAR (right, 0.5f + c.right, 1.0e-6f);
        EXPECT_NEAR (mono, 1.0f, 1.0e-6f);              // overwritten, without level and pan
    }
}

TEST (SubOsc, SawIsSmoothedAcrossItsJump)
{
    // Rendered through a wrap, the corrected saw never jumps by more than the naive step of 2:
    // each of the two samples next to the jump carries part of it.
    tvl::SubOsc sub;
    sub.phase = 0.9;
    std::vector<float> left (20), right (20), mono (20);
    sub.render (SubShape::saw, 2400.0f, 1.0f, 0.0f, kRate, left.data(), right.data(), mono.data(), 20);

    float largestStep = 0.0f;
    for (size_t j = 1; j < mono.size(); ++j)
        largestStep = std::max (largestStep, std::abs (mono[j] - mono[j - 1]));

    EXPECT_LT (largestStep, 1.5f);
    EXPECT_GT (largestStep, 0.5f);
}
