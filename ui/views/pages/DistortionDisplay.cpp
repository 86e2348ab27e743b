#include "ui/views/pages/DistortionDisplay.h"

#include "engine/fx/Distortion.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"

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
        const auto distMode = tvl::Distortion::modeOf (mode);
        const auto shaped = tvl::Distortion::shape (distMode, tvl::Distortion::Shaping::forDrive (drive), u);

        // Rectified values are never negative: half a unit lower, the curve sits across the box's middle.
        return distMode == tvl::DistMode::rectify ? shaped - 0.5f : shaped;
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
