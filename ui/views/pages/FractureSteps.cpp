/*
 * Draws a row of step dots along the bottom of a card and reports the area that drawing can touch.
 * Painting and region both place dots through fractureStepCentre, and the region is sized for the
 * larger, repeating halo, so it holds in either state.
 */
#include "ui/views/pages/FractureSteps.h"

#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        constexpr float restingDiameter = 3.6f;
        constexpr float repeatingRadius = 3.2f;
        constexpr float haloScale = 4.0f;   // halo radius in dot radii

        void dot (juce::Graphics& g, juce::Point<float> centre, float diameter)
        {
            g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
        }
    }

    FractureView makeFractureView (float on, int step, bool repeating) noexcept
    {
        return { on > 0.5f, juce::jlimit (0, kNumFractureSteps - 1, step), repeating };
    }

    juce::Point<float> fractureStepCentre (juce::Rectangle<int> area, int step) noexcept
    {
        // Keeps 20 pixels free at each side: a card 360 wide has cells of 20, with step 0 centred
        // at 30 and step 15 at 330.
        const auto cellW = (float) (area.getWidth() - 40) / (float) kNumFractureSteps;
        return { (float) area.getX() + 20.0f + ((float) step + 0.5f) * cellW, (float) (area.getBottom() - 10) };
    }

    void paintFractureSteps (juce::Graphics& g, juce::Rectangle<int> area, const FractureView& view)
    {
        if (! view.on)
        {
            g.setColour (colours::dim.withAlpha ((juce::uint8) 0x40));
            for (int i = 0; i < kNumFractureSteps; ++i)
                dot (g, fractureStepCentre (area, i), restingDiameter);
            return;
        }

        g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x40));
        for (int i = 0; i < kNumFractureSteps; ++i)
            if (i != view.step)
                dot (g, fractureStepCentre (area, i), restingDiameter);

        const auto colour = view.repeating ? colours::magenta : colours::cyan;
        // Neither radius may exceed repeatingRadius, from which fractureStepsRegion takes its
        // reach.
        const auto r = view.repeating ? repeatingRadius : 2.3f;
        const auto centre = fractureStepCentre (area, view.step);

        // The gradient reaches zero alpha at the ellipse's own radius, so the halo has no visible
        // rim. Halo, body and white core are painted in that order, each over the last.
        g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x8C), centre,
                                                 colour.withAlpha ((juce::uint8) 0), centre.translated (haloScale * r, 0.0f), true));
        dot (g, centre, 2.0f * haloScale * r);
        g.setColour (colour);
        dot (g, centre, 2.0f * r);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
        dot (g, centre, r);
    }

    juce::Rectangle<int> fractureStepsRegion (juce::Rectangle<int> area) noexcept
    {
        // 4 x 3.2 = 12.8 pixels; with centres 10 above the card's bottom, the halo passes it by
        // 2.8.
        const auto reach = haloScale * repeatingRadius;
        const auto first = fractureStepCentre (area, 0);
        const auto last = fractureStepCentre (area, kNumFractureSteps - 1);
        // In a card narrower than 40 the cell width is negative and step 0 lies rightmost.
        const auto left = juce::jmin (first.x, last.x), right = juce::jmax (first.x, last.x);

        // One more pixel on every side for antialiasing.
        return juce::Rectangle<float>::leftTopRightBottom (left - reach, first.y - reach, right + reach, first.y + reach)
            .getSmallestIntegerContainer()
            .expanded (1);
    }
}
