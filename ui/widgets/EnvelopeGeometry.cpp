/*
 * Maps envelope stage values to the five corners of a drawn shape, and pointer positions back to
 * stage values. Each stage starts at the x where the one before it ends, so the drag mappings call
 * points() for their start corner and then square the distance to undo its square root. The limits
 * of 10, 10 and 15 seconds must therefore agree in both directions. Nothing is kept but the two
 * sizes worked out in the constructor.
 */
#include "ui/widgets/EnvelopeGeometry.h"

#include <cmath>

namespace ui
{
    namespace
    {
        constexpr float inset = 10.0f;
        constexpr float handleReach = 12.0f;

        /** How far offset reaches across a stage of size, 0..1; 0 for a stage of no size, so a
            collapsed display never divides by zero or yields NaN. */
        float fractionOf (float offset, float size) noexcept
        {
            // Written as a negation so that a size that is not a number also gives 0.
            if (! (size > 0.0f))
                return 0.0f;

            return juce::jlimit (0.0f, 1.0f, offset / size);
        }

        float squaredSpan (float offset, float size, float maxValue) noexcept
        {
            const auto f = fractionOf (offset, size);
            return maxValue * f * f;
        }
    }

    EnvelopeGeometry::EnvelopeGeometry (float width, float height) noexcept
        : stageWidth (juce::jmax (0.0f, width - 2.0f * inset) / 4.0f),
          innerHeight (juce::jmax (0.0f, height - 2.0f * inset))
    {
    }

    std::array<juce::Point<float>, 5> EnvelopeGeometry::points (const EnvelopeTimes& times) const noexcept
    {
        const auto W = stageWidth, H = innerHeight;
        // In a stage 100 wide, 2.5 s of attack reaches sqrt (2.5 / 10) = 0.5, so 50 pixels;
        // squaredSpan turns those 50 pixels back into 10 * 0.25 = 2.5 s.
        const auto root = [] (float seconds, float longest) { return std::sqrt (juce::jlimit (0.0f, 1.0f, seconds / longest)); };

        const juce::Point<float> p0 { inset, inset + H };
        const juce::Point<float> p1 { p0.x + W * root (times.attackSeconds, 10.0f), inset };
        const juce::Point<float> p2 { p1.x + W * root (times.decaySeconds, 10.0f),
                                      inset + H * (1.0f - juce::jlimit (0.0f, 1.0f, times.sustainLevel)) };
        // Sustain has no time of its own, so it takes a fixed 0.7 of a stage, and the longest
        // shape ends 3.7 stages in.
        const juce::Point<float> p3 { p2.x + 0.7f * W, p2.y };
        const juce::Point<float> p4 { p3.x + W * root (times.releaseSeconds, 15.0f), inset + H };
        return { p0, p1, p2, p3, p4 };
    }

    int EnvelopeGeometry::handleAt (const EnvelopeTimes& times, juce::Point<float> pointer) const noexcept
    {
        const auto p = points (times);
        int hit = noHandle;

        // With no attack, full sustain and a very short decay, the first two handles nearly
        // coincide; the decay handle is then the one picked up.
        for (int handle : { attackHandle, decayHandle, releaseHandle })
            if (p[(size_t) handle].getDistanceFrom (pointer) <= handleReach)
                hit = handle;

        return hit;
    }

    float EnvelopeGeometry::attackForX (const EnvelopeTimes& times, float x) const noexcept
    {
        return squaredSpan (x - points (times)[0].x, stageWidth, 10.0f);
    }

    float EnvelopeGeometry::decayForX (const EnvelopeTimes& times, float x) const noexcept
    {
        return juce::jmax (0.001f, squaredSpan (x - points (times)[1].x, stageWidth, 10.0f));
    }

    float EnvelopeGeometry::sustainForY (float y) const noexcept
    {
        return fractionOf (inset + innerHeight - y, innerHeight);
    }

    float EnvelopeGeometry::releaseForX (const EnvelopeTimes& times, float x) const noexcept
    {
        return juce::jmax (0.001f, squaredSpan (x - points (times)[3].x, stageWidth, 15.0f));
    }

    float envelopeBend (float curve, float t) noexcept
    {
        const auto k = 6.0f * curve;

        // A k of 0 would make the quotient below 0 / 0. Above the threshold it still runs from
        // exactly 0 to 1: curve 0.5 gives k = 3 and lifts t = 0.5 to about 0.82.
        if (! (k >= 0.001f))
            return t;

        return (1.0f - std::exp (-k * t)) / (1.0f - std::exp (-k));
    }
}
