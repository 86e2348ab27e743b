#pragma once

#include "engine/wavetable/Wavetable.h"

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /**
        One frame of a wavetable as the wavetable display draws it in its fixed oblique view,
        for an inner area of width x height whose top left is (14, 12): the front slice (depth
        0) sits lowest and leftmost, the back slice (depth 1) highest and rightmost. A depth
        outside 0..1 is drawn at the nearer end, one that is not a number at the front.
    */
    struct WavetableSlice
    {
        /** The slice at depth in an inner area of width x height (neither negative). */
        WavetableSlice (float depth, float width, float height) noexcept;

        /** The frame outline over the table's level-3 samples (harmonics 1 to 128), the two
            frames around the depth blended: 111 points joined by lines, and with closed the
            baseline back to the start. Empty for a table without samples. */
        juce::Path path (const tvl::Wavetable& table, bool closed) const;

        float depth;       ///< 0..1
        float left;        ///< x of the slice's first point
        float baseline;    ///< y of a zero sample
        float width;       ///< from the first to the last point
        float amplitude;   ///< pixels per unit of sample value, upwards
    };

    /** The display's caption: the table's name in capitals, two spaces, and the frame the
        position (0..1) selects out of numFrames, as "BASIC SHAPES  1/4". */
    juce::String wavetableCaption (const juce::String& name, float position, int numFrames);
}
