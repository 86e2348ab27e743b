#include "engine/voice/NoiseOsc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using tvl::NoiseType;

struct Output
{
    std::vector<float> left, right, mono;

    explicit Output (int n) : left ((size_t) n), right ((size_t) n), mono ((size_t) n) {}
};

Output render (tvl::NoiseOsc& noise, NoiseType type, tvl::Rng& rng, int n, float level = 1.0f, float pan = 0.0f)
{
    Output out (n);
    noise.render (type, level, pan, rng, out.left.data(), out.right.data(), out.mono.data(), n);
    return out;
}

float peakOf (const std::vector<float>& x)
{
    float peak = 0.0f;
    for (float v : x)
        peak = std::max (peak, std::abs (v));
    return peak;
}
}

TEST (NoiseOsc, WhiteIsTwoScaledDrawsPerSample)
{
    tvl::NoiseOsc noise;
    tvl::Rng rng (77), reference (77);
    const auto out = render (noise, NoiseType::white, rng, 1000);

    // The centre's gains are cos and sin of pi / 4 times sqrt 2: 1 within a float step.
    for (size_t j = 0; j < 1000; ++j)
    {
        const float wL = reference.bipolar(), wR = reference.bipolar();
        ASSERT_EQ (out.mono[j], (0.6f * wL + 0.6f * wR) / 2.0f);
        ASSERT_NEAR (out.left[j], 0.6f * wL, 1.0e-6f);
        ASSERT_NEAR (out.right[j], 0.6f * wR, 1.0e-6f);
    }

    EXPECT_EQ (rng.next(), reference.next());
    EXPECT_LE (peakOf (out.left), 0.6f);
    EXPECT_GT (peakOf (out.left), 0.59f);

    // A type beyond the list plays white too.
    tvl::Rng again (77);
    EXPECT_EQ (render (noise, static_cast<NoiseType> (9), again, 1000).left, out.left);
}

TEST (NoiseOsc, LevelAndPanApplyToTheStereoPairOnly)
{
    tvl::NoiseOsc a, b;
    tvl::Rng rngA (5), rngB (5);
    const auto plain = render (a, NoiseType::pink, rngA, 64);
    const auto panned = render (b, NoiseType::pink, rngB, 64, 0.5f, 1.0f);

    for (size_t j = 0; j < 64; ++j)
    {
        EXPECT_NEAR (panned.left[j], 0.0f, 1.0e-7f);   // cos (pi / 2) is not exactly 0 in float
        EXPECT_NEAR (panned.right[j], plain.right[j] * 0.5f * std::sqrt (2.0f), 1.0e-6f);
        EXPECT_EQ (panned.mono[j], plain.mono[j]);
    }
}

TEST (NoiseOsc, CrackleClicksOnAboutOneSampleInSevenHundred)
{
    tvl::NoiseOsc noise;
    tvl::Rng rng (2024), reference (2024);
    constexpr int n = 200000;
    const auto out = render (noise, NoiseType::crackle, rng, n);

    int clicks = 0;
    for (const auto* channel : { &out.left, &out.right })
        for (float x : *channel)
            clicks += x != 0.0f ? 1 : 0;

    // 0.15 % of 400000 channel samples is 600; the count is binomial, sd about 24.
    EXPECT_NEAR (clicks, 600, 125);
    EXPECT_LE (peakOf (out.left), 1.5f);
    EXPECT_LE (peakOf (out.right), 1.5f);

    // Five draws per sample (two unused, one per channel, one between) and one per click.
    for (int d = 0; d < 5 * n + clicks; ++d)
        reference.next();
    EXPECT_EQ (rng.next(), reference.next());
}

TEST (NoiseOsc, PinkAndBrownFollowTheirFilters)
{
    tvl::NoiseOsc noise;
    tvl::Rng rng (11), reference (11);

    // Pink per channel: three leaky integrators of the white draw, summed with a direct part.
    float b[2][3] = {};
    const auto pink = render (noise, NoiseType::pink, rng, 500);

    for (size_t j = 0; j < 500; ++j)
    {
        float out[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            const float w = reference.bipolar();
            b[ch][0] = 0.99765f * b[ch][0] + 0.099046f * w;
            b[ch][1] = 0.963f * b[ch][1] + 0.2965164f * w;
            b[ch][2] = 0.57f * b[ch][2] + 1.0526913f * w;
            out[ch] = (b[ch][0] + b[ch][1] + b[ch][2] + 0.1848f * w) * 0.25f;
        }
        ASSERT_EQ (pink.mono[j], (out[0] + out[1]) / 2.0f) << j;
        ASSERT_NEAR (pink.left[j], out[0], 1.0e-6f) << j;   // centre gain: see the white noise test
        ASSERT_NEAR (pink.right[j], out[1], 1.0e-6f) << j;
    }

    // Brown goes on from pink's first memory of each channel.
    const auto brown = render (noise, NoiseType::brown, rng, 1);
    const float wL = reference.bipolar(), wR = reference.bipolar();
    const float outL = 1.6f * std::clamp (0.998f * b[0][0] + 0.06f * wL, -1.0f, 1.0f);
    const float outR = 1.6f * std::clamp (0.998f * b[1][0] + 0.06f * wR, -1.0f, 1.0f);
    EXPECT_EQ (brown.mono[0], (outL + outR) / 2.0f);
    EXPECT_NEAR (brown.left[0], outL, 1.0e-6f);
    EXPECT_EQ (noise.memory[1], b[0][1]);   // pink's other memories wait untouched
}

TEST (NoiseOsc, BrownStaysWithinItsClamp)
{
    tvl::NoiseOsc noise;
    tvl::Rng rng;
    const auto out = render (noise, NoiseType::brown, rng, 200000);

    EXPECT_LE (peakOf (out.left), 1.6f);
    EXPECT_LE (peakOf (out.right), 1.6f);
    for (int m : { 0, 3 })
        EXPECT_LE (std::abs (noise.memory[(size_t) m]), 1.0f);
}
