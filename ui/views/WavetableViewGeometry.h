#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The wavetable editor views' hit tests and value setters, free of any component so that they
    test without painting. Sizes are the view's own width and height. Message thread. */
namespace ui::tableview
{
    /** Height of one row of the frame strip. */
    inline constexpr int stripRowHeight = 46;

    /** Number of harmonic bars. */
    inline constexpr int numBars = 64;

    /** The frame under y in a strip scrolled to scroll; may lie past the last frame. */
    int stripFrameAt (int y, int scroll) noexcept;

    /** The strip's scroll after a wheel move of deltaY (negative shows later frames): never past
        the point where the last frame fills the last whole row, never below 0. */
    int scrolledStrip (int scroll, float deltaY, int numFrames, int height) noexcept;

    /** The sample (0..2047) under x. */
    int waveSampleAt (float x, float width) noexcept;

    /** The value (-1..1) at y; the top and bottom 5 % saturate. */
    float waveValueAt (float y, float height) noexcept;

    /** One stroke of the pen from one point to the next (view coordinates): every sample between
        the two, both included, is set on the straight line through their values, so that a fast
        stroke leaves no gap. frame holds 2048 samples. */
    void drawStroke (std::vector<float>& frame, juce::Point<float> from, juce::Point<float> to,
                     float width, float height) noexcept;

    /** The width of one harmonic bar; the paint and the hit test both use it. */
    float barWidth (float width) noexcept;

    /** The bar (0..63) under x. */
    int barAt (float x, float width) noexcept;

    /** Top of the bars' field: the "HARMONICS 1-64" label above it stays readable. */
    inline constexpr float barsTop = 16.0f;

    /** The height of a bar at full level: from barsTop down to 4 pixels above the bottom, at
        least 1. The paint and the hit test both use it. */
    float barsHeight (float height) noexcept;

    /** The level (0..1) of a bar dragged to y: 1 at barsTop, 0 at 4 pixels from the bottom. */
    float barLevelAt (float y, float height) noexcept;

    /** Sets bar index of bars to level squared, scaled to the larger of 0.5 and the tallest bar,
        so a bar dragged to the top matches the tallest one. */
    void setBar (std::vector<float>& bars, int index, float level) noexcept;
}
