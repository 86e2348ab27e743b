#pragma once

#include "engine/voice/Filter.h"

namespace ui
{
    /** What the filter display's curve shows: the filter's settings as its parameters give them,
        at the rate the processor runs at, and whether it is on. */
    struct FilterCurve
    {
        bool on = true;
        tvl::FilterSettings settings;
    };

    /** Points of the response curve, evenly spaced across the plot. */
    inline constexpr int kFilterCurvePoints = 221;

    /** The filter display's plot in a component of width x height: a margin of 8 at the sides,
        10 above and 10 below; 20 Hz to 20 kHz on a log scale across, -36 to +24 dB up. */
    struct FilterPlot
    {
        float width = 0.0f;    ///< plot width, never negative
        float height = 0.0f;   ///< plot height, never negative
        float bottom = 10.0f;  ///< y of the plot's lower edge

        static FilterPlot forSize (int componentWidth, int componentHeight) noexcept;

        /** True when the plot has both width and height; nothing is plotted otherwise. */
        bool isEmpty() const noexcept { return width <= 0.0f || height <= 0.0f; }

        /** x of frequency hz. */
        float xForHz (float hz) const noexcept;

        /** Frequency at point i of a curve of points evenly spaced across the plot (i from 0 to
            points - 1); the same at every plot width. */
        static float hzAtPoint (int i, int points) noexcept;

        /** y of a linear magnitude: clipped to +24 dB at the top, and at the bottom for -36 dB
            and below; a magnitude that is not a number lies at the bottom. */
        float yForMagnitude (float magnitude) const noexcept;

        /** y of the handle for resonance: 8 above the bottom at 0, at 18 at 1. */
        float yForResonance (float resonance) const noexcept;

        /** y of point i (0 to kFilterCurvePoints - 1) of the response curve: the level the
            engine's filter, set as curve says, gives at the point's frequency; 0 dB while the
            filter is off. */
        float curveY (int i, const FilterCurve& curve) const noexcept;
    };

    /** Cutoff and resonance as a drag sets them. */
    struct FilterHandle
    {
        float cutoffHz = 1000.0f;
        float resonance = 0.0f;
    };

    /** Where a press or drag at (x, y) in a component of width x height puts the handle: cutoff
        from x over the plot's log scale, clamped to 20..20000 Hz; resonance from y, 1 at y 18
        and 0 at y = plot height + 2, clamped to 0..1. An axis with no extent to map over (a plot
        of no width or no height; a component 36 high, where both resonance rows meet) keeps
        current's value. */
    FilterHandle handleForPointer (int componentWidth, int componentHeight, float x, float y, FilterHandle current) noexcept;
}
