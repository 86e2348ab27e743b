#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /**
        The LFO editor's plot in a component of width x height: x 0..1 runs from 14 to 14 + xs,
        y +1..-1 from 20 to 20 + M. A component 28 or fewer pixels wide (or 40 or fewer high)
        leaves the plot no width (or height); the pointer then maps to x 0 (or y 0), so no
        mapping ever yields a non-finite value. Pure.
    */
    struct LfoPlot
    {
        LfoPlot (float width, float height) noexcept;

        /** The pixel of shape point (x, y). */
        juce::Point<float> toScreen (float x, float y) const noexcept;

        /** The pointer's x in the cycle, clamped to 0..1. */
        float xAt (float px) const noexcept;

        /** The pointer's y, unclamped: above 1 over the plot, below -1 under it. */
        float yAt (float py) const noexcept;

        /** The playhead's x at phase (0..1). */
        float playheadX (float phase) const noexcept;

        /** The pixels the playhead at phase covers, riding the wave at value: its trail a fifth
            of the plot long behind it, and its dot's glow. */
        juce::Rectangle<int> playheadBox (float phase, float value) const noexcept;

        /** Radius of the playhead dot's glow. */
        static constexpr float playheadGlowRadius = 12.0f;

        float xs;   ///< plot width, 0 or more
        float M;    ///< plot height, 0 or more
        float cy;   ///< the centre line
    };

    /** The value at phase t of LFO shape (a choice index of "lfoN_shape"): the six built-in
        waves, table (kLfoTableSize entries, read without interpolation) for the custom shape, 0
        for anything else or a null table. A non-finite t reads as 0. Pure. */
    float lfoPlotValue (int shape, float t, const float* table) noexcept;
}
