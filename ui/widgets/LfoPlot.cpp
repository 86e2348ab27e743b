/*
 * Converts between a cycle's coordinates (x 0..1, y -1..1) and a component's pixels, and gives
 * each LFO shape's height at a phase. The constructor fixes the size and centre line that every
 * mapping uses, so drawing and pointer input agree. The caller takes a height from lfoPlotValue
 * and passes it to toScreen or playheadBox.
 */
#include "ui/widgets/LfoPlot.h"

#include "engine/EngineConstants.h"
#include "engine/voice/Lfo.h"

#include <cmath>

namespace ui
{
    namespace
    {
        // The constructor subtracts twice these margins as 28 and 40, so they change together.
        constexpr float left = 14.0f;
        constexpr float top = 20.0f;

        // What the display shows for sample and hold: a fixed picture of held steps, not the
        // engine's random values.
        constexpr float heldSteps[8] { 0.6f, -0.3f, 0.9f, -0.8f, 0.1f, -0.5f, 0.75f, -0.1f };

        int cellOf (float t, int cells) noexcept
        {
            // The upper limit catches t = 1: with 8 cells it gives 8, held to 7. At t = 0.3 the
            // product 2.4 gives cell 2.
            return juce::jlimit (0, cells - 1, (int) std::floor (juce::jlimit (0.0f, 1.0f, t) * (float) cells));
        }
    }

    // A 300 x 160 component gives xs 272, M 120 and cy 80. The centre uses M, so M must stay
    // declared before cy.
    LfoPlot::LfoPlot (float width, float height) noexcept
        : xs (juce::jmax (width - 28.0f, 0.0f)),
          M (juce::jmax (height - 40.0f, 0.0f)),
          cy (top + M / 2.0f)
    {
    }

    juce::Point<float> LfoPlot::toScreen (float x, float y) const noexcept
    {
        // Pixels grow downward, hence the minus: y = 1 lands on the top edge.
        return { left + x * xs, cy - y * M / 2.0f };
    }

    float LfoPlot::xAt (float px) const noexcept
    {
        return xs > 0.0f ? juce::jlimit (0.0f, 1.0f, (px - left) / xs) : 0.0f;
    }

    float LfoPlot::yAt (float py) const noexcept
    {
        return M > 0.0f ? (cy - py) / (M / 2.0f) : 0.0f;
    }

    float LfoPlot::playheadX (float phase) const noexcept
    {
        return left + xs * phase;
    }

    juce::Rectangle<int> LfoPlot::playheadBox (float phase, float value) const noexcept
    {
        const auto px = playheadX (phase);
        const auto trailLeft = juce::jmax (left, px - 0.2f * xs);
        const auto trail = juce::Rectangle<float>::leftTopRightBottom (trailLeft, top, juce::jmax (trailLeft, px), top + M);
        const auto dot = juce::Rectangle<float> (2.0f * playheadGlowRadius, 2.0f * playheadGlowRadius).withCentre (toScreen (phase, value));
        // One pixel more on every side for the antialiased edges.
        return trail.getUnion (dot).getSmallestIntegerContainer().expanded (1);
    }

    float lfoPlotValue (int shape, float t, const float* table) noexcept
    {
        // NaN would pass through jlimit and reach cellOf's conversion to int, which is undefined.
        if (! std::isfinite (t))
            t = 0.0f;

        constexpr float twoPi = juce::MathConstants<float>::twoPi;

        switch ((tvl::LfoShape) shape)
        {
            case tvl::LfoShape::sine:        return std::sin (twoPi * t);
            // Starts at 0 and rises like the sine: 1 at t = 0.25, 0 at 0.5, -1 at 0.75.
            case tvl::LfoShape::triangle:    return t < 0.25f ? 4.0f * t : t < 0.75f ? 2.0f - 4.0f * t : 4.0f * t - 4.0f;
            case tvl::LfoShape::saw_up:      return 2.0f * t - 1.0f;
            case tvl::LfoShape::saw_down:    return 1.0f - 2.0f * t;
            case tvl::LfoShape::square:      return t < 0.5f ? 1.0f : -1.0f;
            case tvl::LfoShape::sample_hold: return heldSteps[cellOf (t, 8)];
            case tvl::LfoShape::custom:      return table != nullptr ? table[cellOf (t, tvl::kLfoTableSize)] : 0.0f;
        }

        return 0.0f;
    }
}
