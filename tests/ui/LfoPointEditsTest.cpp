/*
 * Checks the edits that a pointer makes to a custom shape's list of points: adding, dragging,
 * bending, removing and hit testing. Pointer positions are mostly written in shape coordinates,
 * turned into pixels by one shared plot and handed to the edit, which maps them back; hence the
 * small tolerances. The edits change the list in place, so cases start from a fresh triangle. The
 * last test repeats them on plots with no room, where only finite results matter.
 */
#include "ui/widgets/LfoPointEdits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    namespace edit = ui::lfoedit;
    using Points = edit::Points;

    const ui::LfoPlot plot { 560.0f, 240.0f };   // x 0..1 over 14..546, y 1..-1 over 20..220

    /** The pixel of cycle position x and value y. */
    juce::Point<float> at (float x, float y) { return plot.toScreen (x, y); }

    // Each point is x, y and curve. The curve belongs to the segment that ends at the point, so
    // the first point's bends nothing.
    Points triangle() { return { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } }; }
}

TEST (LfoPointEdits, AClickAddsAPointOnTheXGridUnlessAltWithItsExactY)
{
    struct Case { const char* name; float x, y; bool snap; float expectX; };
    // The x grid is 1/32: 0.51 x 32 = 16.32 rounds down to 16, and 0.52 x 32 = 16.64 rounds up to
    // 17. Positions outside the plot end at 0 or 1, with or without the grid.
    const Case cases[] = {
        { "snapped down",      0.51f, 0.3f,  true,  0.5f },
        { "snapped up",        0.52f, -0.7f, true,  17.0f / 32.0f },
        { "free with Alt",     0.52f, 0.3f,  false, 0.52f },
        { "left of the plot",  -0.2f, 0.0f,  true,  0.0f },
        { "right of the plot", 1.3f,  0.0f,  false, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto p = edit::pointFor (plot, at (c.x, c.y), c.snap);
        EXPECT_NEAR (p.x, c.expectX, 1.0e-5f);
        EXPECT_NEAR (p.y, c.y, 1.0e-5f);   // never rounded when added
        EXPECT_EQ (p.curve, 0.0f);
    }

    // A click above or below the plot is limited in y: pixel -500 maps to (120 + 500) / 100 = 6.2
    // and must come out as 1.
    EXPECT_EQ (edit::pointFor (plot, { 300.0f, -500.0f }, true).y, 1.0f);
    EXPECT_EQ (edit::pointFor (plot, { 300.0f, 900.0f }, true).y, -1.0f);
}

TEST (LfoPointEdits, ADraggedPointSnapsUnlessAltAndStopsShortOfItsNeighbours)
{
    struct Case { const char* name; int index; float x, y; bool snap; float expectX, expectY; };
    // Dragging snaps y too, to 1/8: 0.3 x 8 = 2.4 gives 2/8. An inner point stays 0.001 away from
    // its neighbours, and that limit has to apply after the snap, because 0.999 is not on the
    // grid. The two end points move in y only, so the shape keeps spanning the whole cycle.
    const Case cases[] = {
        { "inner, snapped",             1, 0.2f,  0.3f,  true,  6.0f / 32.0f, 0.25f },
        { "inner, free with Alt",       1, 0.2f,  0.3f,  false, 0.2f,  0.3f },
        { "inner past the right",       1, 1.4f,  0.0f,  true,  0.999f, 0.0f },
        { "inner past the left",        1, -0.5f, 0.0f,  false, 0.001f, 0.0f },
        { "first keeps its x",          0, 0.4f,  0.6f,  true,  0.0f,  0.625f },
        { "last keeps its x",           2, 0.4f,  -0.2f, false, 1.0f,  -0.2f },
        { "above the plot",             1, 0.5f,  1.7f,  false, 0.5f,  1.0f },
        { "below the plot",             1, 0.5f,  -1.7f, true,  0.5f,  -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto points = triangle();
        edit::movePoint (points, c.index, plot, at (c.x, c.y), c.snap);
        EXPECT_NEAR (points[(size_t) c.index].x, c.expectX, 1.0e-5f);
        EXPECT_NEAR (points[(size_t) c.index].y, c.expectY, 1.0e-5f);
        EXPECT_EQ (points.size(), 3u);
    }

    auto points = triangle();
    // 3 is one past the last index and -1 means no selection in the editor; both must be harmless.
    edit::movePoint (points, 3, plot, at (0.2f, 0.2f), true);
    edit::movePoint (points, -1, plot, at (0.2f, 0.2f), true);
    EXPECT_EQ (points[1].x, 0.5f) << "an index out of range moves nothing";
}

TEST (LfoPointEdits, ACurveDragOverThePlotHeightBendsBy2WithinMinus1To1)
{
    struct Case { const char* name; float start, lastY, py, expected; };
    // The curve changes by 2 x (lastY - py) / 200, upwards being positive: from 100 to 150 gives 2
    // x -50 / 200 = -0.5. The third row would reach 2.8 and is held at 1.
    const Case cases[] = {
        { "up over the whole height",   -1.0f, 220.0f, 20.0f,  1.0f },
        { "down a quarter",             0.0f,  100.0f, 150.0f, -0.5f },
        { "past the top stays at 1",    0.8f,  220.0f, 20.0f,  1.0f },
        { "no movement",                0.3f,  80.0f,  80.0f,  0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto points = triangle();
        points[2].curve = c.start;
        edit::bendSegment (points, 2, plot, c.lastY, c.py);
        EXPECT_NEAR (points[2].curve, c.expected, 1.0e-5f);
        // Segment 2 keeps its curve in point 2, so the segment before it must stay straight.
        EXPECT_EQ (points[1].curve, 0.0f);
    }
}

TEST (LfoPointEdits, OnlyInnerPointsAreRemoved)
{
    // 0 and 2 are the triangle's end points, -1 and 3 lie outside the list; each is refused and
    // leaves the list as it was.
    for (int i : { -1, 0, 2, 3 })
    {
        auto points = triangle();
        EXPECT_FALSE (edit::removeInnerPoint (points, i)) << i;
        EXPECT_EQ (points.size(), 3u);
    }

    auto points = triangle();
    EXPECT_TRUE (edit::removeInnerPoint (points, 1));
    ASSERT_EQ (points.size(), 2u);
    // The old last point has moved down to index 1, so the shape still ends at x = 1.
    EXPECT_EQ (points[1].x, 1.0f);
}

TEST (LfoPointEdits, HitTestsFindTheLastPointOrCurveCircleInReach)
{
    // Two points 6 pixels apart: both within 9 of the pointer between them; the later wins.
    const float nearX = 6.0f / plot.xs;
    const Points crowded { { 0.0f, 0.0f, 0.0f }, { 0.3f, 0.0f, 0.0f }, { 0.3f + nearX, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } };

    struct Case { const char* name; juce::Point<float> pointer; int point; };
    // A point's reach is strictly less than 9 pixels: 8 hits and 9 misses.
    const Case points[] = {
        { "between the crowded two", at (0.3f + nearX / 2.0f, 0.0f), 2 },
        { "8 pixels left of the first", at (0.0f, 0.0f) - juce::Point<float> (8.0f, 0.0f), 0 },
        { "9 pixels away",              at (1.0f, 0.0f) + juce::Point<float> (0.0f, 9.0f), -1 },
    };

    for (const auto& c : points)
        EXPECT_EQ (edit::pointAt (crowded, plot, c.pointer), c.point) << c.name;

    // The circle of a bent segment sits at its t = 0.5 value: 0.5^(1 + 4 x 0.5) = 0.125 of the rise.
    auto bent = triangle();
    bent[1].curve = 0.5f;
    const auto centre = edit::curveCentre (bent, 1, plot);
    // The circle sits halfway along the segment in x, and in y at -1 + 2 x 0.125 = -0.75, well
    // below the straight line's 0.
    EXPECT_EQ (centre, at (0.25f, -1.0f + 2.0f * 0.125f));
    // A curve circle's reach is smaller than a point's: 7 pixels hit, 8 miss.
    EXPECT_EQ (edit::segmentAt (bent, plot, centre + juce::Point<float> (0.0f, 7.0f)), 1);
    EXPECT_EQ (edit::segmentAt (bent, plot, centre + juce::Point<float> (0.0f, 8.0f)), -1);
    // The second segment is still straight, so its circle is at the middle of its line; the result
    // is the index of the point ending the segment.
    EXPECT_EQ (edit::segmentAt (bent, plot, at (0.75f, 0.0f)), 2);
}

TEST (LfoPointEdits, NoEditYieldsANonFiniteCoordinateOnAPlotOfNoSize)
{
    const auto finite = [] (const Points& points)
    {
        for (const auto& p : points)
            if (! std::isfinite (p.x) || ! std::isfinite (p.y) || ! std::isfinite (p.curve))
                return false;
        return true;
    };

    // 28 x 40 leaves zero width and height inside the margins, 300 x 40 only zero height, and 0 x
    // 0 less than nothing.
    for (const auto size : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (28.0f, 40.0f), juce::Point<float> (300.0f, 40.0f) })
    {
        SCOPED_TRACE (size.toString());
        const ui::LfoPlot flat { size.x, size.y };

        // At 28 x 40 the pointer (14, 20) lies exactly on the plot's left edge and centre line, so
        // a plain division would be 0 / 0, which is NaN; the far pointer would give infinities
        // instead.
        for (const auto pointer : { juce::Point<float> (14.0f, 20.0f), juce::Point<float> (-1.0e6f, 1.0e6f), juce::Point<float> (5.0f, 5.0f) })
        {
            auto points = triangle();
            points.push_back (edit::pointFor (flat, pointer, false));
            edit::movePoint (points, 1, flat, pointer, false);
            edit::movePoint (points, 0, flat, pointer, true);
            edit::bendSegment (points, 2, flat, 20.0f, pointer.y);
            // No movement over no height is the 0 / 0 case for the curve.
            edit::bendSegment (points, 2, flat, pointer.y, pointer.y);
            EXPECT_TRUE (finite (points)) << pointer.toString();
        }
    }

    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // One bad value in x, y or curve drops the whole point instead of being replaced. The second,
    // third and fourth points go, and the rest keep their order, which puts 0.7 at index 1.
    const auto kept = edit::withoutNonFinite ({ { 0.0f, -1.0f, 0.0f }, { nan, 0.0f, 0.0f }, { 0.3f, inf, 0.0f },
                                                { 0.6f, 0.2f, -inf }, { 0.7f, 0.4f, 0.1f }, { 1.0f, -1.0f, 0.0f } });
    ASSERT_EQ (kept.size(), 3u);
    EXPECT_EQ (kept[1].x, 0.7f);
    EXPECT_TRUE (finite (kept));
}
