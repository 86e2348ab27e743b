#pragma once

#include "engine/voice/Filter.h"

namespace ui
{
    /** The linear magnitude at hz of the filter display's analytic model of type at cutoff
        (Hz), resonance (0..1) and mix (0..1): the wet response H blended in phase with the dry
        signal, |mix H + 1 - mix|. A model for drawing, not a measurement of the engine's
        filter. May be infinite where the ladder's feedback cancels its own poles exactly. */
    float filterMagnitude (tvl::FilterType type, float hz, float cutoff, float resonance, float mix) noexcept;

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
