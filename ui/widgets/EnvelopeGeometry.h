#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace ui
{
    /** An envelope's four stage values as the parameter tree holds them (seconds, level 0..1). */
    struct EnvelopeTimes
    {
        float attackSeconds = 0.0f;
        float decaySeconds = 0.001f;
        float sustainLevel = 1.0f;
        float releaseSeconds = 0.001f;
    };

    /** Handle numbers of the envelope display, each the index of its corner; none is -1. */
    enum EnvelopeHandle : int { noHandle = -1, attackHandle = 1, decayHandle = 2, releaseHandle = 4 };

    /**
        Where an envelope is drawn in a display of width x height: an inner area 10 pixels in from
        the left, top and bottom-right, a quarter of its width per stage. The square roots give
        short times more room; the drag mappings invert them, so a handle follows the pointer.
        A size of 20 or less leaves a stage no width or no height; the mappings then give each
        stage's smallest value rather than dividing by zero. Pure.
    */
    struct EnvelopeGeometry
    {
        EnvelopeGeometry (float width, float height) noexcept;

        /** The corners p0 start, p1 attack peak, p2 decay end, p3 sustain end, p4 release end. */
        std::array<juce::Point<float>, 5> points (const EnvelopeTimes& times) const noexcept;

        /** The handle within 12 pixels of pointer, tested attack, decay, release so that the
            later one wins; noHandle when none is that close. */
        int handleAt (const EnvelopeTimes& times, juce::Point<float> pointer) const noexcept;

        /** Attack seconds (0..10) for the attack handle dragged to x. */
        float attackForX (const EnvelopeTimes& times, float x) const noexcept;
        /** Decay seconds (0.001..10) for the decay handle dragged to x. */
        float decayForX (const EnvelopeTimes& times, float x) const noexcept;
        /** Sustain level (0..1) for the decay handle dragged to y. */
        float sustainForY (float y) const noexcept;
        /** Release seconds (0.001..15) for the release handle dragged to x. */
        float releaseForX (const EnvelopeTimes& times, float x) const noexcept;

        float stageWidth;    ///< W: a quarter of the inner width, 0 or more
        float innerHeight;   ///< H: the inner height, 0 or more
    };

    /** The bend of a stage at fraction t (0..1) for the curve parameter (0..1): t while the
        curve is nearly 0, else a rise that is fast at first and flattens towards the end. Pure. */
    float envelopeBend (float curve, float t) noexcept;
}
