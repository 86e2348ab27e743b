#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** Steps of the fracture's grid the row shows. */
    inline constexpr int kNumFractureSteps = 16;

    /** What the fracture step row shows; equal views draw equal pixels. */
    struct FractureView
    {
        bool on = false;
        int step = 0;            ///< the lit step, 0..15
        bool repeating = false;  ///< the step repeats a slice

        bool operator== (const FractureView&) const = default;
    };

    /** The view of the fracture's switch (plain value) and its published step, clamped to 0..15. */
    FractureView makeFractureView (float on, int step, bool repeating) noexcept;

    /** The centre of step (0..15) of the row along the bottom of the card in area. */
    juce::Point<float> fractureStepCentre (juce::Rectangle<int> area, int step) noexcept;

    /** Draws the sixteen steps of the card in area: all dim while the fracture is off, else the
        current step lit with a halo, cyan, or magenta and larger while it repeats a slice. */
    void paintFractureSteps (juce::Graphics& g, juce::Rectangle<int> area, const FractureView& view);

    /** Every pixel paintFractureSteps may touch for the card in area, the largest halo included;
        it reaches a few pixels above the knobs' bottom and below the card. */
    juce::Rectangle<int> fractureStepsRegion (juce::Rectangle<int> area) noexcept;
}
