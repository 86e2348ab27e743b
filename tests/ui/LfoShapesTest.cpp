/*
 * Pins the stored LFO shapes point by point, and the recipe by which the random shape draws its
 * points. The stored shapes are compared, in order, with a table of literals; the random shape is
 * compared with a second generator that repeats its draws. Both tests assert the sizes before they
 * index, so a wrong count stops the test instead of reading past an end.
 */
#include "ui/views/pages/LfoShapes.h"

#include <gtest/gtest.h>

TEST (LfoShapes, TheStoredShapesAreExactlyTheButtonsPoints)
{
    using P = TonvaleProcessor::LfoPoint;
    struct Case { const char* name; std::vector<P> points; };
    const Case expected[] = {
        { "Ramp",  { { 0, -1, 0 }, { 1, 1, 0 } } },
        { "Decay", { { 0, 1, 0 }, { 1, -1, -0.6f } } },
        { "Tri",   { { 0, -1, 0 }, { 0.5f, 1, 0 }, { 1, -1, 0 } } },
        { "Pump",  { { 0, -1, 0 }, { 0.15f, 1, 0.4f }, { 1, 1, 0 } } },
        { "Steps", { { 0, -1, 0 }, { 0.249f, -1, 0 }, { 0.25f, 0.5f, 0 }, { 0.499f, 0.5f, 0 },
                     { 0.5f, 0, 0 }, { 0.749f, 0, 0 }, { 0.75f, 1, 0 }, { 1, 1, 0 } } },
    };

    const auto& shapes = ui::lfoshapes::storedShapes();
    ASSERT_EQ (shapes.size(), std::size (expected));

    for (size_t s = 0; s < shapes.size(); ++s)
    {
        SCOPED_TRACE (expected[s].name);
        EXPECT_EQ (shapes[s].name, expected[s].name);
        ASSERT_EQ (shapes[s].points.size(), expected[s].points.size());

        for (size_t i = 0; i < shapes[s].points.size(); ++i)
        {
            const auto& got = shapes[s].points[i];
            const auto& want = expected[s].points[i];
            // Compared with ==, so each number must be the very float in the table.
            EXPECT_TRUE (got.x == want.x && got.y == want.y && got.curve == want.curve) << "point " << i;
        }
    }
}

TEST (LfoShapes, ARandomShapeDrawsTheCountThenEachPointsYAndCurve)
{
    for (juce::int64 seed : { 1, 7, 42, 1234, 99991 })
    {
        SCOPED_TRACE (seed);
        // Two generators with one seed give the same sequence, so replay must draw in exactly the
        // order the shape does.
        juce::Random random (seed), replay (seed);
        const auto points = ui::lfoshapes::randomShape (random);

        // nextInt (6) gives 0 to 5, so a shape has 5 to 10 points and count - 1 is at least 4.
        const auto count = 5 + replay.nextInt (6);
        ASSERT_EQ ((int) points.size(), count);

        for (int i = 0; i < count; ++i)
        {
            const auto& p = points[(size_t) i];
            EXPECT_FLOAT_EQ (p.x, (float) i / (float) (count - 1));
            // Y is drawn before the curve; a draw of 0.25 gives y -0.5.
            EXPECT_FLOAT_EQ (p.y, 2.0f * replay.nextFloat() - 1.0f);
            EXPECT_FLOAT_EQ (p.curve, 1.2f * replay.nextFloat() - 0.6f);
            EXPECT_TRUE (p.y >= -1.0f && p.y <= 1.0f && p.curve >= -0.6f && p.curve <= 0.6f);
        }
    }
}
