#pragma once

#include "processor/PluginProcessor.h"
#include "ui/widgets/LfoPlot.h"

#include <vector>

/** The LFO editor's point edits as pure functions over a copy of a drawn shape, in the plot's
    pixels. Every result is finite for a finite pointer, whatever the plot's size. */
namespace ui::lfoedit
{
    using Points = std::vector<TonvaleProcessor::LfoPoint>;

    /** Drag positions snap to 1/32 of the cycle in x and 1/8 in y unless Alt is held. */
    inline constexpr float xGrid = 32.0f;
    inline constexpr float yGrid = 8.0f;

    /** value rounded to the nearest 1 / steps. */
    float snapped (float value, float steps) noexcept;

    /** The fraction of the way segment curve c has come at t (0..1): t^(1 + 4c) for c >= 0,
        else 1 - (1 - t)^(1 - 4c). */
    float segmentShape (float t, float c) noexcept;

    /** Where the curve circle of segment i (1..size - 1) is drawn: halfway in x, at the
        segment's value for t = 0.5. */
    juce::Point<float> curveCentre (const Points& points, int i, const LfoPlot& plot) noexcept;

    /** The last point drawn less than 9 pixels from pointer; -1 for none. */
    int pointAt (const Points& points, const LfoPlot& plot, juce::Point<float> pointer) noexcept;

    /** The last segment whose curve circle lies less than 8 pixels from pointer; -1 for none. */
    int segmentAt (const Points& points, const LfoPlot& plot, juce::Point<float> pointer) noexcept;

    /** The point a click at pointer adds: x on the 1/32 grid when snap, y exact, curve 0. */
    TonvaleProcessor::LfoPoint pointFor (const LfoPlot& plot, juce::Point<float> pointer, bool snap) noexcept;

    /** Moves point i to pointer: an inner point's x snapped when snap and kept 0.001 inside its
        neighbours, the end points' x fixed; y at most 1, snapped when snap, at least -1.
        Does nothing for an index out of range. */
    void movePoint (Points& points, int i, const LfoPlot& plot, juce::Point<float> pointer, bool snap) noexcept;

    /** Bends segment i by a drag from lastY to py: up raises its curve by 2 per plot height,
        kept within -1..1. Does nothing for a segment out of range or a plot of no height. */
    void bendSegment (Points& points, int i, const LfoPlot& plot, float lastY, float py) noexcept;

    /** points without those that have a non-finite coordinate, so none reaches a sort. */
    Points withoutNonFinite (Points points);

    /** Removes point i when it is an inner point; returns whether it did. */
    bool removeInnerPoint (Points& points, int i);
}
