#include "ui/views/Header.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/EnlargeBilinear.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

#include <QuenvarAssets.h>

namespace ui
{
    namespace
    {
        const juce::String title { "QUENVAR" };

        struct Glow { juce::Colour colour; float speedA, phaseA, phaseB; };   // b drifts at 0.21 rad/s for all
        const Glow glows[] = {
            { colours::cyan,    0.13f, 0.0f, 0.0f },
            { colours::magenta, 0.18f, 2.1f, 1.0f },
            { colours::violet,  0.23f, 4.2f, 2.0f },
        };

        constexpr juce::uint8 glowAlpha = 0x33;

        float glowRadius (float width) { return 0.28f * width; }

        juce::Font titleFont()
        {
            auto f = font (21.0f, true);
            f.setExtraKerningFactor (0.2f);
            return f;
        }
    }

    Header::Header (TonvaleProcessor& p)
        : processor (p)
    {
        setOpaque (true);
        setInterceptsMouseClicks (false, false);
        signature = juce::ImageCache::getFromMemory (QuenvarAssets::signature_white_png,
                                                     QuenvarAssets::signature_white_pngSize);
    }

    void Header::timerCallback()
    {
        clock += 1.0 / 30.0;

        if (glitchTicks > 0)
        {
            --glitchTicks;
        }
        else if (0.05f * processor.feed().peakLeft() + 0.012f > random.nextFloat())
        {
            glitchTicks = 2 + random.nextInt (4);
            glitchSeed = random.nextFloat();
        }

        if (glitchTicks > 0 || glitchShown)
        {
            glitchShown = glitchTicks > 0;
            repaint (glitchArea (getHeight()));
        }

        if (glowsMoved())
            stepGlows();
    }

    juce::Rectangle<int> Header::glitchArea (int height) noexcept
    {
        // The copies stand at most 7 (mark) and 8 (title) pixels aside, the white slice 8.
        return { 0, 0, 106 + 156 + 9, height };
    }

    bool Header::glowsMoved() const
    {
        // A glow's alpha falls linearly from glowAlpha at its centre to 0 at its radius, so it
        // changes no pixel by a whole colour level until its centre has moved radius / glowAlpha
        // (6.6 pixels at the design width); the glows drift at most 3.9 pixels a tick.
        const auto levelStep = glowRadius ((float) getWidth()) / (float) glowAlpha;

        for (int i = 0; i < numGlows; ++i)
            if (glowCentre (i, (float) clock).getDistanceFrom (shownGlowCentres[(size_t) i]) >= levelStep)
                return true;

        return false;
    }

    void Header::stepGlows()
    {
        // A glow leaves no trace beyond its radius; the enlarging filter spreads a coarse cell
        // over the cells beside it.
        const auto reach = glowRadius ((float) getWidth()) + 2.0f * (float) glowCell;
        juce::Rectangle<float> changed;

        for (int i = 0; i < numGlows; ++i)
        {
            auto& shown = shownGlowCentres[(size_t) i];
            const auto now = glowCentre (i, (float) clock);
            const auto covered = juce::Rectangle<float> (shown, now).expanded (reach);
            changed = changed.isEmpty() ? covered : changed.getUnion (covered);
            shown = now;
        }

        const auto area = changed.getSmallestIntegerContainer().getIntersection (getLocalBounds());
        staleGlows = staleGlows.isEmpty() ? area : staleGlows.getUnion (area);
        repaint (area);
    }

    juce::Point<float> Header::glowCentre (int glow, float t) const
    {
        const auto& g = glows[glow];
        return { (0.5f + 0.42f * std::sin (g.speedA * t + g.phaseA)) * (float) getWidth(),
                 (0.5f + 0.6f * std::cos (0.21f * t + g.phaseB)) * (float) getHeight() };
    }

    void Header::paint (juce::Graphics& g)
    {
        paintGlows (g);
        paintSignature (g);

        g.setColour (colours::dim.withAlpha ((juce::uint8) 0x99));
        g.fillRect (96, 14, 1, 34);

        paintTitle (g);

        g.setColour (colours::dim);
        drawSpacedText (g, "Drevmark", { 107.0f, (float) getHeight() - 22.0f, 150.0f, 14.0f },
                        juce::Justification::centredLeft, 9.0f, 0.35f, false);

        paintBottomLine (g);
    }

    void Header::renderGlowLayer()
    {
        juce::Graphics coarse (glowLayer);
        coarse.addTransform (juce::AffineTransform::scale (1.0f / (float) glowCell));
        coarse.fillAll (colours::bg);

        const auto radius = glowRadius ((float) getWidth());
        const juce::Rectangle<float> covered (0.0f, 0.0f, (float) (glowLayer.getWidth() * glowCell), (float) (glowLayer.getHeight() * glowCell));

        for (int i = 0; i < numGlows; ++i)
        {
            const auto centre = shownGlowCentres[(size_t) i];
            const auto colour = glows[i].colour;
            coarse.setGradientFill (juce::ColourGradient (colour.withAlpha (glowAlpha), centre,
                                                          colour.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true));
            coarse.fillRect (covered);
        }
    }

    void Header::paintGlows (juce::Graphics& g)
    {
        // The glows are smooth (a glow's alpha changes by one level over 6.6 pixels), so they
        // are filled into an image of one pixel per glowCell square and enlarged with bilinear
        // filtering, which differs from a full-resolution fill by under a level. The enlarging
        // runs only over what a glow step changed; a repaint copies the kept picture.
        if (glowLayerBounds != getLocalBounds())
        {
            glowLayerBounds = getLocalBounds();
            glowLayer = juce::Image (juce::Image::RGB, getWidth() / glowCell + 2, getHeight() / glowCell + 2, false);

            for (int i = 0; i < numGlows; ++i)
                shownGlowCentres[(size_t) i] = glowCentre (i, (float) clock);

            staleGlows = getLocalBounds();
        }

        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto width = (float) getWidth(), height = (float) getHeight();

        if (! glowPicture.isMadeFor (width, height, scale))
        {
            glowPicture.makeBlank (width, height, scale, juce::Image::RGB);
            staleGlows = getLocalBounds();
        }

        if (! staleGlows.isEmpty())
        {
            renderGlowLayer();
            enlargeBilinear (glowLayer, glowPicture.getImage(), (float) glowCell * scale,
                             (staleGlows.toFloat() * scale).getSmallestIntegerContainer());
            staleGlows = {};
        }

        glowPicture.blend (g);
    }

    juce::Image Header::markFor (float boxWidth, float scale) const
    {
        const auto width = juce::jmax (1, juce::roundToInt (boxWidth * scale));
        const auto height = juce::jmax (1, juce::roundToInt ((float) width * (float) signature.getHeight() / (float) signature.getWidth()));
        return signature.rescaled (width, height, juce::Graphics::highResamplingQuality);
    }

    void Header::paintSignature (juce::Graphics& g)
    {
        if (! signature.isValid())
            return;

        // Shrinking the large mark into its small box on every frame cost a sixth of a whole
        // repaint, so it is resampled once per pixel scale; each frame then draws it at 1:1.
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        if (markScale != scale)
        {
            markScale = scale;
            mark = markFor (76.0f, scale);
            haloMark = markFor (82.0f, scale);
        }

        if (glitchTicks > 0)
        {
            drawMarks (g);
            return;
        }

        // Filling the two masks at their boxes' fractional offsets cost most of a glow step's
        // repaint at scale 2, so the still marks are drawn once per scale into a layer that
        // each repaint blends at whole pixels.
        if (! stillMarks.isMadeFor (stillMarksWidth, stillMarksHeight, scale))
            stillMarks.draw (stillMarksWidth, stillMarksHeight, scale, juce::Image::ARGB,
                             [this] (juce::Graphics& still) { drawMarks (still); });

        stillMarks.blend (g);
    }

    void Header::drawMarks (juce::Graphics& g) const
    {
        // Only the mark's alpha is used: each drawing fills it with the current colour or gradient.
        const auto draw = [&] (const juce::Image& image, juce::Rectangle<float> box)
        {
            g.drawImage (image, box, juce::RectanglePlacement::centred, true);
        };

        const juce::Rectangle<float> box (14.0f, 9.0f, 76.0f, 34.0f);

        if (glitchTicks > 0)
        {
            const auto shift = 2.0f + (float) glitchTicks;
            g.setColour (juce::Colour (0xB2FF3355));
            draw (mark, box.translated (-shift, 0.0f));
            g.setColour (juce::Colour (0xB233CCFF));
            draw (mark, box.translated (shift, 0.0f));
        }

        g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x40));
        draw (haloMark, { 11.0f, 6.0f, 82.0f, 40.0f });

        g.setGradientFill (juce::ColourGradient (colours::cyan, 14.0f, 0.0f, colours::magenta, 90.0f, 0.0f, false));
        draw (mark, box);
    }

    void Header::paintTitle (juce::Graphics& g) const
    {
        const juce::Rectangle<int> box (106, 0, 156, getHeight() - 14);
        const auto glitchShift = 3 + glitchTicks;

        g.setFont (titleFont());

        if (glitchTicks > 0)
        {
            g.setColour (juce::Colour (0xCCFF3355));
            g.drawText (title, box.translated (-glitchShift, 0), juce::Justification::centredLeft, true);
            g.setColour (juce::Colour (0xCC33CCFF));
            g.drawText (title, box.translated (glitchShift, 0), juce::Justification::centredLeft, true);
        }

        g.setGradientFill (juce::ColourGradient (colours::cyan, 106.0f, 0.0f, colours::magenta, 256.0f, 0.0f, false));
        g.drawText (title, box, juce::Justification::centredLeft, true);

        if (glitchTicks > 0)
        {
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (106, (int) (glitchSeed * (float) (getHeight() - 14)), 156, 5);
            g.setColour (juce::Colours::white);
            g.drawText (title, box.toFloat().translated ((glitchSeed - 0.5f) * 16.0f, 0.0f),
                        juce::Justification::centredLeft, true);
        }
    }

    void Header::paintBottomLine (juce::Graphics& g) const
    {
        const auto w = (float) getWidth(), h = (float) getHeight();
        juce::ColourGradient line (colours::cyan.withAlpha ((juce::uint8) 0), 0.0f, 0.0f,
                                   colours::cyan.withAlpha ((juce::uint8) 0), w, 0.0f, false);
        line.addColour (0.3, colours::cyan.withAlpha ((juce::uint8) 0xE6));
        line.addColour (0.7, colours::magenta.withAlpha ((juce::uint8) 0xE6));
        g.setGradientFill (line);
        g.fillRect (juce::Rectangle<float> (0.0f, h - 1.5f, w, 1.5f));
    }
}
