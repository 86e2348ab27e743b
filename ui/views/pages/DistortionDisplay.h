#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** The distortion's transfer curve at input u (-1..1) for mode (the dist_mode choice: 0 soft,
        1 hard, 2 fold, 3 tube, 4 crush, 5 rectify; any other number reads as soft) and drive
        (0..1, a pre-gain of 0 to 36 dB): the effect's own shaping, the rectified curve drawn
        half a unit lower. */
    float distortionCurve (int mode, float drive, float u) noexcept;

    /** What the distortion display shows; equal views draw equal pixels. */
    struct DistortionView
    {
        bool on = false;
        int mode = 0;
        float drive = 0.0f;
        int level = 0;   ///< output level min(2 x peak, 1) in 255ths, the glow's resolution

        bool operator== (const DistortionView&) const = default;
    };

    /** The view of the distortion's switch, mode and drive (plain values) at output peak. */
    DistortionView makeDistortionView (float on, float mode, float drive, float peak) noexcept;

    /** Draws the display frame in box and the curve in it: a magenta glow that brightens with
        the level while the distortion is on, a thin dim line while it is off. */
    void paintDistortionDisplay (juce::Graphics& g, juce::Rectangle<float> box, const DistortionView& view);

    /** Every pixel paintDistortionDisplay may touch for box: the box and the glow's reach above
        and below it, where the curve runs along its edges. */
    juce::Rectangle<int> distortionDisplayRegion (juce::Rectangle<int> box) noexcept;
}
