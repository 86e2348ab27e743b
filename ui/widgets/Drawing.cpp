/*
 * Paints the shared look of the editor: fitted captions, glass panels, neon lines, plot
 * backgrounds and images limited to the clip. The helpers keep no state of their own; what they
 * need comes in as arguments, and what they leave behind is the colour, fill or font on g. Shapes
 * are built up from back to front, so the order of the calls inside a helper decides what stays
 * visible. Sizes that an inset would make negative are either clamped to 0 or skipped.
 */
#include "ui/widgets/Drawing.h"

#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                         juce::Justification justification, float size, float tracking, bool bold)
    {
        const auto capitals = text.toUpperCase();
        auto f = font (size, bold);
        // Set before measuring, because the tracking is part of the width that has to fit.
        f.setExtraKerningFactor (tracking);

        // The fallback faces run wider than the requested ones: a caption that would not fit is
        // narrowed rather than losing its last letters.
        const auto width = f.getStringWidthFloat (capitals);
        // Text 100 wide in an area 80 wide is scaled to 0.8. An area without width is left out, as
        // it would give a scale of 0.
        if (width > area.getWidth() && area.getWidth() > 0.0f)
            f.setHorizontalScale (area.getWidth() / width);

        g.setFont (f);
        g.drawText (capitals, area, justification, false);
    }

    void glassPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent)
    {
        const auto x = area.getX(), y = area.getY();
        const auto right = area.getRight(), bottom = area.getBottom();
        constexpr float corner = 10.0f;

        g.setGradientFill (juce::ColourGradient (colours::panel.withAlpha ((juce::uint8) 0xC7), x, y,
                                                 colours::bgLift.withAlpha ((juce::uint8) 0x9E), x, bottom, false));
        g.fillRoundedRectangle (area, corner);

        juce::ColourGradient edge (accent.withAlpha ((juce::uint8) 0x73), x, y,
                                   colours::magenta.withAlpha ((juce::uint8) 0x2E), right, bottom, false);
        edge.addColour (0.5, juce::Colours::white.withAlpha ((juce::uint8) 0x0D));
        g.setGradientFill (edge);
        // Moved in by half a pixel on each side, so that the one-pixel stroke, which is centred on
        // its path, stays inside area.
        const juce::Rectangle<float> outline (x + 0.5f, y + 0.5f,
                                              juce::jmax (0.0f, area.getWidth() - 1.0f),
                                              juce::jmax (0.0f, area.getHeight() - 1.0f));
        g.drawRoundedRectangle (outline, corner, 1.0f);

        // The highlight starts and ends 10 in from the sides, clear of the rounded corners, so a
        // panel 20 wide or less has no room for it.
        if (right - 10.0f > x + 10.0f)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0F));
            // The top is cut to a whole number to keep the line crisp: y = 4.2 gives 5.7 and then
            // 5.
            g.fillRect (juce::Rectangle<float> (x + 10.0f, (float) (int) (y + 1.5f), right - x - 20.0f, 1.0f));
        }

        // Each bracket is an open corner of two legs 9 long, set 3 in from the edges; the mitred
        // joint keeps its corner sharp.
        juce::Path brackets;
        brackets.startNewSubPath (x + 3, y + 12);          brackets.lineTo (x + 3, y + 3);          brackets.lineTo (x + 12, y + 3);
        brackets.startNewSubPath (right - 12, y + 3);      brackets.lineTo (right - 3, y + 3);      brackets.lineTo (right - 3, y + 12);
        brackets.startNewSubPath (x + 3, bottom - 12);     brackets.lineTo (x + 3, bottom - 3);     brackets.lineTo (x + 12, bottom - 3);
        brackets.startNewSubPath (right - 12, bottom - 3); brackets.lineTo (right - 3, bottom - 3); brackets.lineTo (right - 3, bottom - 12);
        g.setColour (accent.withAlpha ((juce::uint8) 0xCC));
        g.strokePath (brackets, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    void glowStroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float glow)
    {
        // Path::isEmpty counts only segments, so a path of lone start points is skipped too.
        if (path.isEmpty() || g.getClipBounds().isEmpty())
            return;

        // The order matters: each pass is narrower than the one before and is laid over it, ending
        // with the white centre.
        for (const auto& pass : glowPasses (colour, width, glow))
        {
            g.setColour (pass.colour);
            g.strokePath (path, juce::PathStrokeType (pass.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    std::array<GlowPass, 5> glowPasses (juce::Colour colour, float width, float glow)
    {
        // With width 1.5 and glow 1 the widths are 9, 4.8, 2.7, 1.5 and 0.525, at alphas 0.06,
        // 0.14, 0.32, 1 and 0.35. The fourth pass is the core: it keeps an alpha of 0.1 even at
        // glow 0, and reaches full alpha at glow 1.
        return { { { withAlphaClamped (colour, 0.06f * glow), 6.0f * width },
                   { withAlphaClamped (colour, 0.14f * glow), 3.2f * width },
                   { withAlphaClamped (colour, 0.32f * glow), 1.8f * width },
                   { withAlphaClamped (colour, juce::jmin (1.0f, 0.9f * glow + 0.1f)), width },
                   { withAlphaClamped (juce::Colours::white, 0.35f * glow), 0.35f * width } } };
    }

    void drawDisplayFrame (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto x = area.getX(), y = area.getY();
        const auto right = area.getRight(), bottom = area.getBottom();
        constexpr float corner = 6.0f;

        g.setColour (juce::Colour (0xD903040A));
        g.fillRoundedRectangle (area, corner);

        g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x0D));

        // Grid lines run from 2 inside one edge to 2 inside the other, and the test skips areas
        // too small for that. In an area 60 wide at x = 0 the columns stand at 12 and 36.
        if (area.getWidth() > 12.0f && bottom - 2.0f > y + 2.0f)
            for (auto column = (float) (int) x + 12.0f; column < right; column += 24.0f)
                g.fillRect (juce::Rectangle<float> (column, y + 2.0f, 1.0f, bottom - y - 4.0f));

        if (area.getHeight() > 12.0f && right - 2.0f > x + 2.0f)
            for (auto row = (float) (int) y + 12.0f; row < bottom; row += 24.0f)
                g.fillRect (juce::Rectangle<float> (x + 2.0f, row, right - x - 4.0f, 1.0f));

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0F));
        // This stroke is centred on area's edge, so half a pixel of it falls outside; a caller
        // that repaints only the frame's region must include that margin.
        g.drawRoundedRectangle (area, corner, 1.0f);
    }

    // Maps the clip back into image pixels through the inverse, so transform must be invertible.
    // At scale 0.5 a clip from x = 10 to 20 covers image columns 20 to 40, which the margin widens
    // to 18 to 42.
    void drawImageUnderClip (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform)
    {
        // The framework outlines a drawn image over the whole area being repainted and then
        // cuts away all that lies outside the clip; under the few small boxes that the live
        // displays repaint, that cost more than the copy. So only the part under the clip's
        // bounds is drawn, with two pixels around it for a filter that reads its neighbours.
        const auto part = g.getClipBounds().toFloat().transformedBy (transform.inverted())
                              .getSmallestIntegerContainer().expanded (2).getIntersection (image.getBounds());

        // The clipped image has its own origin at the part's corner, so the translation first puts
        // it back at its place in the whole image; without it the part would land at the image's
        // corner.
        if (! part.isEmpty())
            g.drawImageTransformed (image.getClippedImage (part),
                                    juce::AffineTransform::translation ((float) part.getX(), (float) part.getY()).followedBy (transform));
    }
}
