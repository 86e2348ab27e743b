/*
 * Checks the arithmetic that turns envelope times into five corner points and pointer positions
 * back into times, with no component or processor involved. The drag test uses corner positions
 * from the forward test as pointer positions, so a change to the layout moves the expected values
 * of both. The other tests cover which handle a press takes, displays too small for a stage, and
 * the bend of the curve.
 */
#include "ui/widgets/EnvelopeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using ui::EnvelopeTimes;

    // A display of 300 x 124: a stage is W = 70 wide, the inner height H = 104.
    const ui::EnvelopeGeometry display { 300.0f, 124.0f };

    // Positions come from float square roots; a thousandth of a pixel is far below what shows.
    constexpr float pixelTol = 1.0e-3f;
}

TEST (EnvelopeGeometry, CornersFollowTheSquareRootsOfTheTimes)
{
    struct Case { const char* name; EnvelopeTimes times; float x[5]; float y[5]; };
    const Case cases[] = {
        { "shortest, full sustain", { 0.0f, 0.001f, 1.0f, 0.001f },
          { 10.0f, 10.0f, 10.7f, 59.7f, 59.7f + 70.0f * std::sqrt (0.001f / 15.0f) }, { 114.0f, 10.0f, 10.0f, 10.0f, 114.0f } },
        { "longest, no sustain", { 10.0f, 10.0f, 0.0f, 15.0f },
          { 10.0f, 80.0f, 150.0f, 199.0f, 269.0f }, { 114.0f, 10.0f, 114.0f, 114.0f, 114.0f } },
        { "a quarter of each range", { 2.5f, 0.4f, 0.5f, 3.75f },
          { 10.0f, 45.0f, 59.0f, 108.0f, 143.0f }, { 114.0f, 10.0f, 62.0f, 62.0f, 114.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto p = display.points (c.times);

        for (size_t i = 0; i < p.size(); ++i)
        {
            EXPECT_NEAR (p[i].x, c.x[i], pixelTol) << "p" << i;
            EXPECT_NEAR (p[i].y, c.y[i], pixelTol) << "p" << i;
        }
    }
}

// Decay and release are measured from the corner before them, which is why their functions need
// the other times. A pointer at 143 lies 35 / 70 = 0.5 of a stage past p3, and 15 x 0.5 x 0.5 =
// 3.75. Decay and release stop at 0.001, where attack goes down to 0.
TEST (EnvelopeGeometry, HandleDragsInvertTheCornersAndClampAtTheStageEnds)
{
    const EnvelopeTimes times { 2.5f, 0.4f, 0.5f, 3.75f };   // p0 x 10, p1 x 45, p3 x 108

    struct Case { const char* name; float value, expected; };
    const Case cases[] = {
        { "attack halfway into its quarter",  display.attackForX (times, 45.0f),   2.5f },
        { "attack left of the start",         display.attackForX (times, -30.0f),  0.0f },
        { "attack past its quarter",          display.attackForX (times, 500.0f),  10.0f },
        { "decay left of the attack peak",    display.decayForX (times, 20.0f),    0.001f },
        { "decay at the attack peak",         display.decayForX (times, 45.0f),    0.001f },
        { "decay a full quarter on",          display.decayForX (times, 115.0f),   10.0f },
        { "sustain at the top",               display.sustainForY (10.0f),         1.0f },
        { "sustain above the display",        display.sustainForY (-80.0f),        1.0f },
        { "sustain halfway",                  display.sustainForY (62.0f),         0.5f },
        { "sustain below the baseline",       display.sustainForY (300.0f),        0.0f },
        { "release halfway into its quarter", display.releaseForX (times, 143.0f), 3.75f },
        { "release left of the plateau end",  display.releaseForX (times, 0.0f),   0.001f },
        { "release past its quarter",         display.releaseForX (times, 900.0f), 15.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.value, c.expected, 1.0e-5f) << c.name;
}

TEST (EnvelopeGeometry, TheLaterOfTwoNearHandlesWins)
{
    // 40 x 40: W = 5, H = 20, so all three handles crowd into the inner area's corner.
    const ui::EnvelopeGeometry small { 40.0f, 40.0f };
    const EnvelopeTimes crowded { 0.0f, 0.001f, 0.0f, 0.001f };   // p1 (10, 10), p2 (10.05, 30), p4 (13.6, 30)

    // Order decides among the handles within 12 pixels, not distance: at (10, 20) the attack
    // handle is nearest, 10 away, yet release at 10.6 wins.
    struct Case { juce::Point<float> pointer; int handle; };
    const Case cases[] = {
        { { 10.0f, 0.0f },  ui::attackHandle },    // only p1 within 12 pixels
        { { 10.0f, 20.0f }, ui::releaseHandle },   // all three within reach
        { { 1.0f, 30.0f },  ui::decayHandle },     // p2 at 9.05, p4 at 12.6, p1 at 21.9
        { { 30.0f, 30.0f }, ui::noHandle },
    };

    for (const auto& c : cases)
        EXPECT_EQ (small.handleAt (crowded, c.pointer), c.handle) << c.pointer.toString();

    // The decay handle wins over the attack handle when both are near.
    EXPECT_EQ (display.handleAt ({ 0.0f, 0.001f, 1.0f, 0.001f }, { 10.0f, 10.0f }), ui::decayHandle);
}

TEST (EnvelopeGeometry, DisplaysTooSmallForAStageGiveFiniteValuesInRange)
{
    // The margins take 20 off each dimension. At 20 x 20 that leaves a stage of zero width, at 0 x
    // 0 and 18 x 200 a negative one, and at 300 x 5 a negative height, where an unguarded division
    // could give infinity or NaN.
    for (const auto size : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (20.0f, 20.0f), juce::Point<float> (18.0f, 200.0f), juce::Point<float> (300.0f, 5.0f) })
    {
        SCOPED_TRACE (size.toString());
        const ui::EnvelopeGeometry tiny { size.x, size.y };
        const EnvelopeTimes times { 3.0f, 2.0f, 0.7f, 4.0f };

        for (const auto& p : tiny.points (times))
            EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));

        // A NaN fails the range comparisons too, so they also prove that the results are numbers.
        for (const float at : { -50.0f, 0.0f, 10.0f, 500.0f })
        {
            const auto attack = tiny.attackForX (times, at), decay = tiny.decayForX (times, at);
            const auto sustain = tiny.sustainForY (at), release = tiny.releaseForX (times, at);
            EXPECT_TRUE (attack >= 0.0f && attack <= 10.0f) << attack;
            EXPECT_TRUE (decay >= 0.001f && decay <= 10.0f) << decay;
            EXPECT_TRUE (sustain >= 0.0f && sustain <= 1.0f) << sustain;
            EXPECT_TRUE (release >= 0.001f && release <= 15.0f) << release;
        }
    }
}

TEST (EnvelopeGeometry, CurveBendsEveryStageFromStraightToFastFirst)
{
    // The expected shape is (1 - exp (-k t)) / (1 - exp (-k)) with k = 6 x curve, and the divisor
    // brings it to 1 at t = 1. At k = 0 it would be 0 / 0, hence the straight line for tiny k.
    // Curve 0.5 at t 0.25 gives 0.5276 / 0.9502 = 0.555.
    struct Case { float curve, t, expected; };
    const Case cases[] = {
        { 0.0f,    0.5f, 0.5f },
        { 0.0001f, 0.3f, 0.3f },   // k below 0.001 is straight
        { 1.0f,    0.0f, 0.0f },
        { 1.0f,    0.5f, (1.0f - std::exp (-3.0f)) / (1.0f - std::exp (-6.0f)) },   // 0.9526
        { 1.0f,    1.0f, 1.0f },
        { 0.5f,    0.25f, (1.0f - std::exp (-0.75f)) / (1.0f - std::exp (-3.0f)) },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (ui::envelopeBend (c.curve, c.t), c.expected, 1.0e-6f) << c.curve << " at " << c.t;
}
