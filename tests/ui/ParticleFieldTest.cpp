#include "ui/widgets/ParticleField.h"

#include <gtest/gtest.h>

namespace
{
    /** A flat trace at height y, 30 to 1130 wide in 600 points like the visualizer's. */
    std::vector<juce::Point<float>> line (float y = 40.0f)
    {
        std::vector<juce::Point<float>> points;
        for (int j = 0; j < 600; ++j)
            points.push_back ({ 30.0f + 1100.0f * (float) j / 599.0f, y });
        return points;
    }
}

TEST (ParticleField, SpawnsNineATickAtFullLevelAndNeverMoreThanFourHundred)
{
    ui::ParticleField field;
    juce::Random random (7);
    const auto trace = line();

    field.spawn (trace, 1.0f, random);
    EXPECT_EQ (field.getParticles().size(), 9u);
    field.spawn (trace, 0.5f, random);
    EXPECT_EQ (field.getParticles().size(), 13u);
    field.spawn (trace, 0.1f, random);   // truncate (0.9) is no attempt
    EXPECT_EQ (field.getParticles().size(), 13u);

    for (int tick = 0; tick < 100; ++tick)
        field.spawn (trace, 1.0f, random);
    EXPECT_EQ (field.getParticles().size(), 400u);

    field.spawn ({}, 1.0f, random);
    EXPECT_EQ (field.getParticles().size(), 400u);

    for (const auto& p : field.getParticles())
    {
        EXPECT_FLOAT_EQ (p.y, 40.0f);
        EXPECT_TRUE (p.x >= 30.0f && p.x <= 1130.0f);
        EXPECT_TRUE (p.size >= 1.5f && p.size < 3.5f);
        EXPECT_TRUE (p.vx >= -0.6f && p.vx < 0.6f);
    }
}

TEST (ParticleField, SparksStartAlongTheWholeTraceByLength)
{
    // Two segments of lengths 100 and 300: three quarters of the sparks belong on the second.
    const std::vector<juce::Point<float>> bent { { 0.0f, 0.0f }, { 100.0f, 0.0f }, { 100.0f, 300.0f } };
    ui::ParticleField field;
    juce::Random random (11);
    for (int tick = 0; tick < 44; ++tick)
        field.spawn (bent, 1.0f, random);

    int onSecond = 0;
    for (const auto& p : field.getParticles())
    {
        const bool onFirst = p.y == 0.0f && p.x >= 0.0f && p.x <= 100.0f;
        const bool second = p.x == 100.0f && p.y >= 0.0f && p.y <= 300.0f;
        EXPECT_TRUE (onFirst || second) << p.x << ", " << p.y;
        onSecond += second && p.y > 0.0f ? 1 : 0;
    }
    EXPECT_NEAR (onSecond / 396.0, 0.75, 0.08);   // 396 draws: a few standard deviations
}

TEST (ParticleField, ParticlesDieWithinAboutASecondOrWhenTheyLeave)
{
    ui::ParticleField field;
    juce::Random random (3);
    field.spawn (line(), 1.0f, random);

    int ticks = 0;
    while (! field.getParticles().empty() && ticks < 100)
    {
        field.move (1200.0f, 2000.0f);
        ++ticks;
    }
    EXPECT_LE (ticks, 56);   // life falls by 0.018 a tick

    // Sparks thrown off a trace along the top edge rise out of the strip at once, except those
    // too slow to cross y 0 in one tick (vy above -1).
    const auto top = line (1.0f);
    for (int tick = 0; tick < 20; ++tick)
        field.spawn (top, 1.0f, random);
    ASSERT_EQ (field.getParticles().size(), 180u);

    field.move (1200.0f, 96.0f);
    EXPECT_LT (field.getParticles().size(), 60u);
    for (const auto& p : field.getParticles())
        EXPECT_TRUE (p.y >= 0.0f && p.y < 96.0f && p.x >= 0.0f && p.x < 1200.0f);
}
