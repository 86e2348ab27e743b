/*
 * Paints drawing helpers into off-screen images and judges them by the pixels that come out. Some
 * tests read a few chosen pixels whose alpha or colour is known; others paint one scene in two
 * ways and compare the whole image, which needs no reference picture. The clip tests share a
 * helper that paints once whole and once under scattered boxes, over a background colour that
 * gives away stray drawing.
 */
#include "PaintProbe.h"

#include "ui/widgets/CachedLayer.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"

namespace
{
    // White and grey fail because their red equals their green; the limits still let through cyan
    // that blending over black has dimmed.
    bool isCyanish (juce::Colour c) { return c.getGreen() > 100 && c.getBlue() > 100 && c.getRed() < 60; }

    // With the flag set this paints the real panel, without it a copy of the body gradient alone,
    // to be subtracted. The copy's colours, alphas and corner radius have to follow glassPanel, or
    // the difference would measure more than the highlight.
    juce::Image panelOnBlack (int width, int height, bool withHighlightAndFrame)
    {
        return paintToImage (width, height, 1.0f, [=] (juce::Graphics& g)
        {
            g.fillAll (juce::Colours::black);
            const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);

            if (withHighlightAndFrame)
            {
                ui::glassPanel (g, area, ui::colours::cyan);
                return;
            }

            g.setGradientFill (juce::ColourGradient (ui::colours::panel.withAlpha ((juce::uint8) 0xC7), 0.0f, 0.0f,
                                                     ui::colours::bgLift.withAlpha ((juce::uint8) 0x9E), 0.0f, (float) height, false));
            g.fillRoundedRectangle (area, 10.0f);
        });
    }
}

TEST (GlassPanel, DrawsItsTopHighlightOnlyWhenTwentyOrMoreWideButAlwaysItsBrackets)
{
    struct Case { int width; bool highlight; };
    const Case cases[] = { { 18, false }, { 40, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        const auto panel = panelOnBlack (c.width, 40, true);
        const auto bodyOnly = panelOnBlack (c.width, 40, false);
        PixelProbe probe (panel);

        // Row 1 holds the highlight (white at 0x0F lifts the green by about 14); the middle column
        // lies outside the brackets, and in the narrow panel the rounded outline's edge may add
        // a few levels there.
        const auto middle = c.width / 2;
        const auto lift = panel.getPixelAt (middle, 1).getGreen() - bodyOnly.getPixelAt (middle, 1).getGreen();
        // The predicate ignores the colour it is given and judges the lift worked out above. A
        // lift of 7 to 9 fails in both cases, so a weak highlight passes neither as present nor as
        // absent.
        probe.expectThat (middle, 1, [&] (juce::Colour) { return c.highlight ? lift >= 10 : lift <= 6; },
                          (c.highlight ? "lifted by the highlight" : "the plain body") + juce::String (", lift ") + juce::String (lift));

        probe.expectThat (3, 8, isCyanish, "the top left bracket");
        probe.expectThat (c.width - 4, 8, isCyanish, "the top right bracket");
        probe.expectThat (3, 32, isCyanish, "the bottom left bracket");
    }
}

TEST (GlowStroke, GlowZeroLeavesOnlyAFaintCoreAndGlowOneAnOpaqueOne)
{
    struct Case { float glow; juce::uint8 coreAlpha; juce::uint8 haloAlpha; };
    const Case cases[] = { { 0.0f, 0x1A, 0x00 }, { 1.0f, 0xFF, 0x0F } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.glow);
        const auto image = paintToImage (100, 40, 1.0f, [&] (juce::Graphics& g)
        {
            // At width 2 the core spans y 19 to 21, two whole rows, while a halo 12 wide spans 14
            // to 26 and so takes in row 24. Column 50 is 40 pixels from either end, clear of the
            // caps.
            juce::Path line;
            line.startNewSubPath (10.0f, 20.0f);
            line.lineTo (90.0f, 20.0f);
            ui::glowStroke (g, line, ui::colours::magenta, 2.0f, c.glow);
        });

        PixelProbe probe (image);
        // The core covers rows 19 and 20; row 24 is reached only by the widest halo (6 x width).
        probe.expectThat (50, 19, [&] (juce::Colour p) { return std::abs (p.getAlpha() - c.coreAlpha) <= 1; },
                          "core alpha " + juce::String (c.coreAlpha));
        probe.expectThat (50, 24, [&] (juce::Colour p) { return std::abs (p.getAlpha() - c.haloAlpha) <= 2; },
                          "halo alpha " + juce::String (c.haloAlpha));
    }

    // Nothing to stroke: a path of lone start points draws nothing at all.
    const auto empty = paintToImage (40, 40, 1.0f, [] (juce::Graphics& g)
    {
        // Two points give the path bounds of 10 by 10, so a check for empty bounds alone would not
        // notice that there is nothing to stroke.
        juce::Path dots;
        dots.startNewSubPath (10.0f, 10.0f);
        dots.startNewSubPath (20.0f, 20.0f);
        ui::glowStroke (g, dots, ui::colours::cyan, 4.0f, 1.0f);
    });

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (empty.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST (SpacedText, DrawsItsTextInCapitals)
{
    const auto draw = [] (const juce::String& text)
    {
        return paintToImage (160, 30, 1.0f, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            ui::drawSpacedText (g, text, { 0.0f, 0.0f, 160.0f, 30.0f }, juce::Justification::centred, 12.0f, 0.3f, true);
        });
    };

    const auto mixed = draw ("Filter 1"), capitals = draw ("FILTER 1");
    // Two blank images would also agree, so the inked pixels are counted to prove that text was
    // drawn.
    int inked = 0;

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 160; ++x)
        {
            ASSERT_EQ (mixed.getPixelAt (x, y), capitals.getPixelAt (x, y)) << x << ", " << y;
            inked += mixed.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        }

    EXPECT_GT (inked, 50);
}

namespace
{
    /** A picture whose every pixel differs from its neighbours, at scale. */
    ui::CachedLayer busyLayer (int width, int height, float scale)
    {
        ui::CachedLayer layer;
        layer.draw ((float) width, (float) height, scale, juce::Image::ARGB, [=] (juce::Graphics& g)
        {
            // A step right changes red by 4 and a step down changes green by 6, so an image
            // shifted by one pixel shows. At 60 x 40 the alpha runs from 128 to 226, so the cells
            // stay translucent and one blended twice would show too.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    g.setColour (juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 6), (juce::uint8) ((x * 7 + y * 13) % 256),
                                               (juce::uint8) (128 + (x + y) % 128)));
                    g.fillRect (x, y, 1, 1);
                }
        });
        return layer;
    }

    /** Paints draw at a component's offset, once whole and once as a repaint of two far-apart
        boxes would, and expects the boxes to match the whole painting within tolerance levels
        and nothing else drawn. The coordinates are even, so that at scale 1.5 too the boxes'
        edges fall on whole pixels. */
    void expectOnlyTheBoxesDrawnAsWhole (float scale, int tolerance, const std::function<void (juce::Graphics&)>& draw)
    {
        constexpr int width = 60, height = 40;
        const juce::Point<int> offset { 8, 4 };
        // The bounds of both boxes together cover most of the picture, so code that drew those
        // bounds instead of the boxes would overwrite the background between them.
        const juce::Rectangle<int> boxes[] = { { 2, 2, 6, 4 }, { 40, 30, 10, 6 } };
        const auto sentinel = juce::Colour (0xff123456);

        const auto paint = [&] (bool clipped)
        {
            return paintToImage (width + 20, height + 20, scale, [&] (juce::Graphics& g)
            {
                // The fill comes before the clip so that it reaches the whole image, and the
                // origin moves before the clip so that the boxes are in the component's
                // coordinates.
                g.fillAll (sentinel);
                g.setOrigin (offset);

                if (clipped)
                {
                    juce::RectangleList<int> clip;
                    for (const auto& box : boxes)
                        clip.add (box);
                    g.reduceClipRegion (clip);
                }

                draw (g);
            });
        };

        const auto whole = paint (false), part = paint (true);

        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                // Turns the centre of an image pixel back into the component's coordinates. At
                // scale 1.5, column 15 gives 15.5 / 1.5 - 8 = 2.33, inside the first box, and
                // column 14 gives 1.67, just left of it.
                const auto logical = juce::Point<float> (((float) x + 0.5f) / scale, ((float) y + 0.5f) / scale) - offset.toFloat();
                const auto inABox = std::any_of (std::begin (boxes), std::end (boxes),
                                                 [&] (const juce::Rectangle<int>& box) { return box.toFloat().contains (logical); });
                const auto actual = part.getPixelAt (x, y), expected = inABox ? whole.getPixelAt (x, y) : sentinel;
                const auto near = [&] (juce::uint8 a, juce::uint8 b) { return std::abs (a - b) <= (inABox ? tolerance : 0); };
                // A fatal failure returns from this helper only, so the calling test still goes on
                // to its next painting.
                ASSERT_TRUE (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
                             && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
                    << x << ", " << y << ": " << actual.toDisplayString (true) << " against " << expected.toDisplayString (true);
            }
    }
}

TEST (DrawImageUnderClip, UnderAClipOfScatteredBoxesDrawsThoseBoxesAsTheWholeImageWouldAndNothingElse)
{
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // The layer is made at the scale it is then drawn at, so its pixels land one to one and no
        // difference is allowed.
        const auto layer = busyLayer (60, 40, scale);
        expectOnlyTheBoxesDrawnAsWhole (scale, 0, [&] (juce::Graphics& g) { layer.blend (g); });

        // Stretched and filtered: every pixel reads its neighbours, and the filter's fixed-point
        // steps start from the part's corner, which may move a channel by a level.
        const auto small = busyLayer (45, 32, 1.0f).getImage();
        expectOnlyTheBoxesDrawnAsWhole (scale, 1, [&] (juce::Graphics& g)
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            ui::drawImageUnderClip (g, small, juce::AffineTransform::scale (60.0f / 45.0f, 40.0f / 32.0f));
        });
    }
}
