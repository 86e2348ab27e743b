/*
 * Paints the still backdrop of the main view from back to front: a gradient over the whole area,
 * three glows, the stars, the grid, then the hint and the hairline. Glows, stars and grid are
 * translucent, so each tints what was drawn before it. MainView draws this into a cached image and
 * calls it again only when that image no longer fits its size or scale.
 */
#include "ui/views/MainBackground.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        // Must equal the header height set in MainView::resized, as the grid starts right below
        // it.
        constexpr float headerHeight = 64.0f;

        // The gradient ends in the same colour at alpha 0, so only the strength fades, and filling
        // the whole area adds nothing beyond the radius.
        void fillGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, juce::uint8 alpha,
                       juce::Point<float> centre, float radius)
        {
            g.setGradientFill (juce::ColourGradient (colour.withAlpha (alpha), centre,
                                                     colour.withAlpha ((juce::uint8) 0), centre.translated (0.0f, -radius), true));
            g.fillRect (area);
        }

        void paintStars (juce::Graphics& g, float w, float h)
        {
            juce::Random random (42);

            for (int i = 0; i < 240; ++i)
            {
                // Adding, dropping or reordering a draw shifts the random sequence and so changes
                // the whole pattern.
                const auto r1 = random.nextFloat(), r2 = random.nextFloat(), r3 = random.nextFloat();
                const auto r4 = random.nextFloat(), r5 = random.nextFloat();
                const auto diameter = r3 < 0.1f ? 1.6f : 1.0f;
                // Alpha lies between 0.05 and 0.3: r1 = 0.8 and r2 = 0.5 give 0.05 + 0.5 * 0.2 =
                // 0.15.
                g.setColour (withAlphaClamped (juce::Colours::white, 0.05f + r2 * (r1 * 0.25f)));
                g.fillEllipse (r4 * w, r5 * h, diameter, diameter);
            }
        }

        void paintGrid (juce::Graphics& g, float w, float h)
        {
            // With no room below the header the vertical lines would get a zero or negative
            // height.
            if (h <= headerHeight)
                return;

            g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x06));

            for (float x = 0.0f; x < w; x += 40.0f)
                g.fillRect (juce::Rectangle<float> (x, headerHeight, 1.0f, h - headerHeight));

            // At h = 840 the rows run from y 64 to y 824.
            for (float y = headerHeight; y < h; y += 40.0f)
                g.fillRect (juce::Rectangle<float> (0.0f, y, w, 1.0f));
        }
    }

    void paintMainBackground (juce::Graphics& g, float w, float h)
    {
        const juce::Rectangle<float> all (0.0f, 0.0f, w, h);

        g.setGradientFill (juce::ColourGradient (colours::bg, 0.0f, 0.0f, juce::Colour (0xff0a0718), 0.0f, h, false));
        g.fillRect (all);

        // These centres and radii are fixed pixels for the 1200 x 840 design; unlike the stars,
        // they do not follow w and h.
        fillGlow (g, all, colours::cyan,    0x1A, { 160.0f, 120.0f },  600.0f);
        fillGlow (g, all, colours::magenta, 0x17, { 1060.0f, 660.0f }, 540.0f);
        fillGlow (g, all, colours::violet,  0x14, { 600.0f, 420.0f },  300.0f);

        paintStars (g, w, h);
        paintGrid (g, w, h);

        // Right-aligned just left of the first source chip (x 560); the box starts clear of the
        // Matrix tab (which ends at x 460), so a wide face narrows the hint instead of touching it.
        g.setColour (colours::dim);
        drawSpacedText (g, "Drag to modulate", { 466.0f, 73.0f, 86.0f, 22.0f },
                        juce::Justification::centredRight, 8.5f, 0.15f, false);

        juce::ColourGradient hairline (colours::cyan.withAlpha ((juce::uint8) 0), 16.0f, 0.0f,
                                       colours::cyan.withAlpha ((juce::uint8) 0), 1184.0f, 0.0f, false);
        // Over x 16 to 1184 the two stops fall at 249.6 and 950.4, so the line fades in and out
        // over a fifth of its length at each end.
        hairline.addColour (0.2, colours::cyan.withAlpha ((juce::uint8) 0x40));
        hairline.addColour (0.8, colours::magenta.withAlpha ((juce::uint8) 0x40));
        g.setGradientFill (hairline);
        g.fillRect (juce::Rectangle<float> (16.0f, 99.0f, 1168.0f, 1.0f));
    }
}
