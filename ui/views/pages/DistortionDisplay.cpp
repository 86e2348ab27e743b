#include "ui/views/pages/DistortionDisplay.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"

#include <cmath>

namespace ui
{
    namespace
    {
        constexpr int numPoints = 61;
        constexpr float lineWidth = 1.4f;
        // The widest glow pass is 6 line widths; half of it, plus a pixel of antialiasing.
        constexpr int glowReach = 6;
    }

    float distortionCurve (int mode, float drive, float u) noexcept
    {
        const auto g = std::pow (10.0f, 36.0f * drive / 20.0f);
        const auto norm = 1.0f / (1.2f * drive + 1.0f);

        switch (mode)
        {
            case 1: return juce::jlimit (-1.0f, 1.0f, g * u) * norm;
            case 2: return std::sin (u * (9.0f * drive + 1.0f) * juce::MathConstants<float>::halfPi) * 0.8f;
            case 3: return u > 0.0f ? std::tanh (g * u) * norm : std::tanh (0.45f * g * u) / 0.7f * norm;
            case 4:
            {
                // std::round takes halves away from zero, as the effect's own quantiser does.
                const auto q = std::exp2 (16.0f - 13.0f * drive);
                return std::round (q * u) / q;
            }
            case 5: return std::abs (std::tanh (g * u)) * norm * 1.6f - 0.5f;
            default: return std::tanh (g * u) * norm;
        }
    }

    DistortionView makeDistortionView (float on, float mode, float drive, float peak) noexcept
    {
        // A non-finite peak reads as silence.
        const auto level = peak > 0.0f ? juce::roundToInt (juce::jmin (2.0f * peak, 1.0f) * 255.0f) : 0;
        return { on > 0.5f, (int) mode, juce::jlimit (0.0f, 1.0f, drive), level };
    }

    void paintDistortionDisplay (juce::Graphics& g, juce::Rectangle<float> box, const DistortionView& view)
    {
        drawDisplayFrame (g, box);

        const auto boxH = box.getHeight();
        juce::Path curve;

        for (int j = 0; j < numPoints; ++j)
        {
            const auto t = (float) j / (float) (numPoints - 1);
            const auto f = juce::jlimit (-1.2f, 1.2f, distortionCurve (view.mode, view.drive, 2.0f * t - 1.0f));
            const juce::Point<float> point { box.getX() + 5.0f + 76.0f * t, box.getY() + boxH / 2.0f - f * 0.4f * boxH };

            if (j == 0)
                curve.startNewSubPath (point);
            else
                curve.lineTo (point);
        }

        if (view.on)
        {
            glowStroke (g, curve, colours::magenta, lineWidth, (float) view.level / 255.0f * 0.8f + 0.6f);
            return;
        }

        g.setColour (colours::dim);
        g.strokePath (curve, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    juce::Rectangle<int> distortionDisplayRegion (juce::Rectangle<int> box) noexcept
    {
        // The curve keeps 5 pixels from the box's sides, more than the glow's half width.
        return box.expanded (1, glowReach);
    }
}
