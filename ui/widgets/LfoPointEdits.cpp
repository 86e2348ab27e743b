/*
 * Finds the point or curve circle under a pointer and edits lists of points from pixel positions.
 * Everything is measured through LfoPlot, so hits are tested where the handles are drawn. A
 * segment is named by the point at its right end, whose curve bends it, so segments count from 1.
 * The edits expect points in x order.
 */
#include "ui/widgets/LfoPointEdits.h"

#include <cmath>

namespace ui::lfoedit
{
    namespace
    {
        constexpr float pointReach = 9.0f;
        constexpr float curveReach = 8.0f;
        constexpr float neighbourGap = 0.001f;

        bool isIndexOf (const Points& points, int i) noexcept { return i >= 0 && i < (int) points.size(); }
    }

    float snapped (float value, float steps) noexcept
    {
        return std::round (value * steps) / steps;
    }

    float segmentShape (float t, float c) noexcept
    {
        // At t = 0.5 a curve of 0.5 gives 0.5 cubed, 0.125; -0.5 gives 0.875; 0 gives a straight
        // line.
        return c >= 0.0f ? std::pow (t, 1.0f + 4.0f * c)
                         : 1.0f - std::pow (1.0f - t, 1.0f - 4.0f * c);
    }

    juce::Point<float> curveCentre (const Points& points, int i, const LfoPlot& plot) noexcept
    {
        // Reads the point before i, so i must be at least 1.
        const auto& a = points[(size_t) i - 1];
        const auto& b = points[(size_t) i];
        return plot.toScreen ((a.x + b.x) / 2.0f, a.y + (b.y - a.y) * segmentShape (0.5f, b.curve));
    }

    int pointAt (const Points& points, const LfoPlot& plot, juce::Point<float> pointer) noexcept
    {
        int hit = -1;

        for (int i = 0; i < (int) points.size(); ++i)
            if (plot.toScreen (points[(size_t) i].x, points[(size_t) i].y).getDistanceFrom (pointer) < pointReach)
                hit = i;

        return hit;
    }

    int segmentAt (const Points& points, const LfoPlot& plot, juce::Point<float> pointer) noexcept
    {
        int hit = -1;

        for (int i = 1; i < (int) points.size(); ++i)
            if (curveCentre (points, i, plot).getDistanceFrom (pointer) < curveReach)
                hit = i;

        return hit;
    }

    TonvaleProcessor::LfoPoint pointFor (const LfoPlot& plot, juce::Point<float> pointer, bool snap) noexcept
    {
        const auto x = plot.xAt (pointer.x);
        return { snap ? snapped (x, xGrid) : x, juce::jlimit (-1.0f, 1.0f, plot.yAt (pointer.y)), 0.0f };
    }

    void movePoint (Points& points, int i, const LfoPlot& plot, juce::Point<float> pointer, bool snap) noexcept
    {
        if (! isIndexOf (points, i))
            return;

        auto& p = points[(size_t) i];

        // End points move in y only, so the shape keeps its span.
        if (i > 0 && i < (int) points.size() - 1)
        {
            auto x = plot.xAt (pointer.x);
            if (snap)
                x = snapped (x, xGrid);

            // The gap is applied after snapping, which could put x on a neighbour: with the left
            // one at 0.5, a snap to 0.5 becomes 0.501.
            x = juce::jmax (x, points[(size_t) i - 1].x + neighbourGap);
            p.x = juce::jmin (x, points[(size_t) i + 1].x - neighbourGap);
        }

        auto y = juce::jmin (plot.yAt (pointer.y), 1.0f);
        // Both limits lie on the 1/8 grid, so snapping cannot push y past 1.
        if (snap)
            y = snapped (y, yGrid);

        p.y = juce::jmax (y, -1.0f);
    }

    void bendSegment (Points& points, int i, const LfoPlot& plot, float lastY, float py) noexcept
    {
        if (i < 1 || i >= (int) points.size() || ! (plot.M > 0.0f))
            return;

        auto& curve = points[(size_t) i].curve;
        // Up is a smaller pixel y, so it adds: 30 pixels in a plot 120 high give 0.5.
        curve = juce::jlimit (-1.0f, 1.0f, curve + 2.0f * (lastY - py) / plot.M);
    }

    Points withoutNonFinite (Points points)
    {
        std::erase_if (points, [] (const TonvaleProcessor::LfoPoint& p)
        {
            return ! (std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.curve));
        });
        return points;
    }

    bool removeInnerPoint (Points& points, int i)
    {
        // Also refuses the -1 of a missed hit, and any index when there are fewer than three
        // points.
        if (i <= 0 || i >= (int) points.size() - 1)
            return false;

        points.erase (points.begin() + i);
        return true;
    }
}
