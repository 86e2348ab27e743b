#include "ui/widgets/Visualizer.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui
{
    namespace
    {
        /** A published peak as a follower may use it: a non-finite or negative value reads 0. */
        float usablePeak (float published) noexcept
        {
            return std::isfinite (published) ? juce::jmax (0.0f, published) : 0.0f;
        }

        /** Fills 0..width across, top..bottom down, with a vertical gradient from topColour to
            bottomColour, as one solid strip per pixel row: the same pixels as a gradient fill
            (to a level). */
        void fillVerticalGradient (juce::Graphics& g, float top, float bottom, float width,
                                   juce::Colour topColour, juce::Colour bottomColour)
        {
            for (auto y = std::floor (top); y < bottom; y += 1.0f)
            {
                const auto from = juce::jmax (y, top);
                const auto to = juce::jmin (y + 1.0f, bottom);
                const auto middle = 0.5f * (from + to);
                g.setColour (topColour.interpolatedWith (bottomColour, (middle - top) / (bottom - top)));
                g.fillRect (0.0f, from, width, to - from);
            }
        }

        juce::Rectangle<float> nonNegative (float x, float y, float w, float h) noexcept
        {
            return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
        }
    }

    std::array<TraceStroke, 7> scopeTraceStrokes (float level)
    {
        // The fringes are the trace shifted sideways with flat ends, under its glow.
        const auto shift = 1.0f + 2.0f * level;
        const auto glow = glowStrokePasses (colours::cyan, 1.5f, 0.8f + 0.7f * level);
        return { { { juce::Colour (0x73ff3355), 1.4f, -shift, false },
                   { juce::Colour (0x733366ff), 1.4f, shift, false },
                   glow[0], glow[1], glow[2], glow[3], glow[4] } };
    }

    juce::String voicesReadout (int voices)
    {
        return "VOICES " + juce::String (juce::jlimit (0, 16, voices)).paddedLeft ('0', 2);
    }

    juce::String peakReadout (float peakLeft, float peakRight)
    {
        const auto peak = juce::jmax (peakLeft, peakRight);
        const auto db = peak > 0.0f ? juce::jmax (-60.0f, 20.0f * std::log10 (peak)) : -60.0f;
        // The framework formats a decimal through a stream, a visible share of a frame's paint.
        std::array<char, 16> text {};
        std::snprintf (text.data(), text.size(), "%.1f dB", (double) db);
        return text.data();
    }

    Visualizer::Visualizer (TonvaleProcessor& p)
        : processor (p)
    {
        setOpaque (true);
        tick.emplace (16, [this] { timerCallback(); });
    }

    void Visualizer::timerCallback()
    {
        auto& feed = processor.feed();
        scope.drain (feed);

        peakL = juce::jmax (0.9f * peakL, usablePeak (feed.peakLeft()));
        peakR = juce::jmax (0.9f * peakR, usablePeak (feed.peakRight()));
        level = 0.85f * level + 0.15f * juce::jmin (1.6f * juce::jmax (peakL, peakR), 1.0f);

        // Below this the meters, the sun and the horizon's glow would change by under a colour
        // level on every tick for seconds while decaying; ending the decay makes silence still.
        constexpr float silent = 1.0e-5f;
        for (auto* value : { &peakL, &peakR, &level })
            if (*value < silent)
                *value = 0.0f;

        pendingDrift += 0.004 + 0.02 * (double) level;

        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        const auto& samples = scope.getSamples();
        numTracePoints = layOutTrace (tracePoints, samples, findTraceStart (samples), w, h);
        scopePath.clear();   // keeps its storage, so the running trace allocates only once
        for (int j = 0; j < numTracePoints; ++j)
        {
            if (j == 0)
                scopePath.startNewSubPath (tracePoints[0]);
            else
                scopePath.lineTo (tracePoints[(size_t) j]);
        }

        spectrum.update (samples, processor.getSampleRate());

        particles.spawn ({ tracePoints.data(), (size_t) numTracePoints }, level, random);
        particles.move (w, h);

        // In silence only the grid drifts, no line by more than a third of a pixel a tick: it
        // waits for the drift tick, and still moves a pixel at a time at the same speed.
        const auto quiet = isQuiet();
        if (! (quiet && wasQuiet))
            moveGridAndRepaint (quiet);
    }

    void Visualizer::driftTimerCallback()
    {
        // With the 16 ms tick asleep the shared timer can wake every 32 ms; taking both its
        // steps here keeps the drift and the decays at their speeds.
        if (! tick.has_value())
        {
            timerCallback();
            timerCallback();
        }

        if (wasQuiet && isQuiet())
        {
            moveGridAndRepaint (true);
            tick.reset();
        }
        else if (! tick.has_value())
        {
            tick.emplace (16, [this] { timerCallback(); });
        }
    }

    Visualizer::GroundLines Visualizer::groundLines() const
    {
        const auto h = (float) getHeight();
        const auto horizon = 0.58f * h;
        GroundLines lines;

        for (int k = 0; k < numGroundLines; ++k)
        {
            auto t = (float) (gridPhase + 0.1 * k);
            t -= std::floor (t);
            lines[(size_t) k] = { (int) (horizon + (h - horizon) * t * t), withAlphaClamped (colours::magenta, 0.08f + 0.4f * t).getAlpha() };
        }

        return lines;
    }

    bool Visualizer::isQuiet() const
    {
        const auto horizon = 0.58f * (float) getHeight();

        return scopePath.isEmpty() && particles.getParticles().empty()
            && peakL == 0.0f && peakR == 0.0f && level == 0.0f
            && processor.feed().activeVoiceCount() == 0
            && ! hasBars (horizon);
    }

    bool Visualizer::hasBars (float horizon) const
    {
        const auto& bands = spectrum.getLevels();
        return std::any_of (bands.begin(), bands.end(), [&] (float band) { return ! (band * horizon * 0.95f < 0.5f); });
    }

    void Visualizer::moveGridAndRepaint (bool quiet)
    {
        gridPhase += pendingDrift;
        gridPhase -= std::floor (gridPhase);
        pendingDrift = 0.0;

        const auto lines = groundLines();

        // In silence the grid's slow drift alone moves, a row at a time: repainting the whole
        // strip 60 times a second for it cost most of the idle editor's time.
        if (quiet && wasQuiet)
        {
            for (size_t k = 0; k < lines.size(); ++k)
            {
                if (lines[k] != shownLines[k])
                {
                    repaint (0, shownLines[k].row, getWidth(), 1);
                    repaint (0, lines[k].row, getWidth(), 1);
                }
            }
        }
        else
        {
            repaint();
        }

        shownLines = lines;
        wasQuiet = quiet;
    }

    void Visualizer::paint (juce::Graphics& g)
    {
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        const auto horizon = 0.58f * h;

        // The layers under the meters are composited into an opaque image of our own, mostly by
        // our own code, and drawn as one copy; the framework's strokes and fills of the trace
        // and sparks cost most of a frame.
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        canvas.setSize (CachedLayer::pixelsFor (w, scale), CachedLayer::pixelsFor (h, scale));

        // The grid drifting in silence asks for a few scattered rows, which come as one clip of
        // several strips: only the strips are composited, not every row between them.
        const auto clip = g.getClipBounds().getIntersection (getLocalBounds());
        for (int y = clip.getY(), top = y; y <= clip.getBottom(); ++y)
        {
            if (y < clip.getBottom() && g.clipRegionIntersects (clip.withY (y).withHeight (1)))
                continue;
            if (y > top)
                paintCanvas (clip.withTop (top).withBottom (y), scale, w, h, horizon);
            top = y + 1;
        }

        // Where the window's scale puts the strip between pixels, the canvas is placed on the
        // nearest one rather than blurred across two.
        g.setOpacity (1.0f);   // an image is drawn at the current colour's alpha
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        drawImageUnderClip (g, canvas.getImage(), juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                                      .getTransformToFit (canvas.getImage().getBounds().toFloat(), getLocalBounds().toFloat()));

        paintMeters (g, w, h);
        paintReadouts (g, getWidth(), getHeight());

        g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x59));
        g.fillPath (outlineAt (scale));
    }

    const juce::Path& Visualizer::outlineAt (float scale)
    {
        // Stroking the rounded outline again for every repainted row cost more than filling the
        // stroke; it is made as the framework strokes it at this pixel scale.
        if (outlineScale != scale)
        {
            outlineScale = scale;
            juce::Path shape;
            shape.addRoundedRectangle (nonNegative (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f), 8.0f);
            outline.clear();
            juce::PathStrokeType (1.0f).createStrokedPath (outline, shape, {}, scale);
        }

        return outline;
    }

    void Visualizer::paintCanvas (juce::Rectangle<int> clip, float scale, float w, float h, float horizon)
    {
        canvas.limitRows ((int) std::floor ((float) clip.getY() * scale), (int) std::ceil ((float) clip.getBottom() * scale));

        paintLandscape (scale, w, h, horizon);

        if (hasBars (horizon))
        {
            juce::Graphics g (canvas.getImage());
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (clip);
            paintSpectrum (g, w, horizon);
        }

        // Stroking the horizon as a path cost a silent paint of a few rows more than all the
        // rest of it; across the whole strip its passes are bands of whole rows.
        glowAcross (canvas, horizon * scale, colours::magenta, scale, 0.6f + 0.6f * level);

        paintTraceAndParticles (scale);
    }

    const juce::Image& Visualizer::backdropAt (float scale)
    {
        // Filling the 29 lines' outline every frame cost more than all the rest of the paint,
        // most of it growing the framework's edge table for a shape with 58 edges to a row.
        const auto w = (float) getWidth(), h = (float) getHeight();

        if (! backdrop.isMadeFor (w, h, scale))
            backdrop.draw (w, h, scale, juce::Image::RGB, [this, w, h] (juce::Graphics& g)
            {
                const auto horizon = 0.58f * h;
                fillVerticalGradient (g, 0.0f, horizon, w, juce::Colour (0xff0a0418), juce::Colour (0xff1a0630));
                fillVerticalGradient (g, horizon, h, w, juce::Colour (0xff12041f), juce::Colour (0xff020107));
                g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x2e));
                g.fillPath (perspectiveLines);
            });

        return backdrop.getImage();
    }

    void Visualizer::paintLandscape (float scale, float w, float h, float horizon)
    {
        // Sun, ground lines and perspective lines are all magenta, and layers of one colour
        // give the same pixel in any order; so the lines, which never move, are kept with the
        // sky and the ground in one image, and the sun drawn over a copy of it that each frame
        // starts from. The sun is drawn again only once the level has moved its colour a step
        // (its edge moves a third of a pixel then): in silence it stands still, and a held
        // chord holds the level nearly steady, where fading it every frame cost a tenth of a
        // frame. Silence always shows the sun of level 0.
        const auto& plain = backdropAt (scale);
        constexpr auto colourStep = 1.0f / (0.35f * 255.0f);

        if (sunBackdrop.getWidth() != plain.getWidth() || sunBackdrop.getHeight() != plain.getHeight()
            || sunBackdropScale != scale || std::abs (level - sunBackdropLevel) >= colourStep
            || (level == 0.0f) != (sunBackdropLevel == 0.0f))
        {
            sunBackdropScale = scale;
            sunBackdropLevel = level;
            sunBackdrop.setSize (plain.getWidth(), plain.getHeight());
            sunBackdrop.copyRowsFrom (plain);
            paintSun (sunBackdrop, scale, w, h, horizon);
        }

        canvas.copyRowsFrom (sunBackdrop.getImage());

        for (const auto& line : groundLines())
            canvas.fillRows ((float) line.row * scale, (float) (line.row + 1) * scale, colours::magenta.withAlpha (line.alpha));
    }

    void Visualizer::paintSun (PixelCanvas& target, float scale, float w, float h, float horizon) const
    {
        // The sun's gradient is transparent beyond its radius, and inside the ellipse it fills.
        const auto cx = 0.5f * w;
        target.fillRadialFade ({ cx * scale, horizon * scale }, (0.55f + 0.3f * level) * h * scale,
                               withAlphaClamped (colours::magenta, 0.35f + 0.35f * level),
                               nonNegative (0.15f * w, horizon - 0.7f * h, 0.7f * w, 1.4f * h) * scale);
    }

    void Visualizer::resized()
    {
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        const auto horizon = 0.58f * h;
        const auto cx = 0.5f * w;

        // The 29 perspective lines never move and never touch, so they are laid out here and
        // filled as one shape. Each is cut where it leaves the strip: the outer ones run up to
        // twice the width past it, and the framework walks a path's whole length before it
        // clips (cutting them took the lines from 12 to 4 million instructions a frame).
        perspectiveLines.clear();
        for (int i = -14; i <= 14; ++i)
        {
            juce::Line<float> line (cx + 0.03f * (float) i * w, horizon, cx + 0.16f * (float) i * w, h);
            const auto side = line.getEndX() < 0.0f ? -1.0f : line.getEndX() > w ? w + 1.0f : line.getEndX();
            const auto t = line.getEndX() == line.getStartX() ? 1.0f : (side - line.getStartX()) / (line.getEndX() - line.getStartX());
            perspectiveLines.addLineSegment ({ line.getStart(), line.getPointAlongLineProportionally (juce::jlimit (0.0f, 1.0f, t)) }, 1.0f);
        }

        backdrop.clear();
        sunBackdropScale = 0.0f;
        outlineScale = 0.0f;
    }

    void Visualizer::paintSpectrum (juce::Graphics& g, float w, float horizon) const
    {
        const auto barWidth = w / (float) SpectrumBands::numBands;
        const auto& bands = spectrum.getLevels();

        for (int b = 0; b < SpectrumBands::numBands; ++b)
        {
            const auto v = bands[(size_t) b] * horizon * 0.95f;
            if (v < 0.5f)
                continue;

            const auto x = (float) b * barWidth + 1.0f;
            if (! g.clipRegionIntersects (nonNegative (x, horizon - v, barWidth - 2.0f, 1.35f * v).getSmallestIntegerContainer()))
                continue;

            const auto c = colours::cyan.interpolatedWith (colours::magenta, (float) b / (float) SpectrumBands::numBands);
            g.setGradientFill ({ c.withAlpha ((juce::uint8) 0x8c), 0.0f, horizon - v, c.withAlpha ((juce::uint8) 0x0d), 0.0f, horizon, false });
            g.fillRect (nonNegative (x, horizon - v, barWidth - 2.0f, v));
            g.setColour (c.withAlpha ((juce::uint8) 0x1f));
            g.fillRect (nonNegative (x, horizon, barWidth - 2.0f, 0.35f * v));
        }
    }

    void Visualizer::paintTraceAndParticles (float scale)
    {
        if (! scopePath.isEmpty())
        {
            traceRaster.draw (canvas, { tracePoints.data(), (size_t) numTracePoints }, scopeTraceStrokes (level), scale);
        }

        for (const auto& p : particles.getParticles())
        {
            const juce::Point<float> centre { p.x * scale, p.y * scale };
            canvas.fillDisc (centre, 4.0f * p.size * scale, withAlphaClamped (p.colour, 0.18f * p.life));
            canvas.fillDisc (centre, p.size * scale, withAlphaClamped (p.colour.brighter (0.6f), 0.9f * p.life));
        }
    }

    void Visualizer::paintMeters (juce::Graphics& g, float w, float h) const
    {
        const auto span = h - 20.0f;

        for (const auto& [x, peak] : { std::pair { w - 22.0f, peakL }, std::pair { w - 14.0f, peakR } })
        {
            g.setColour (colours::track);
            g.fillRoundedRectangle (nonNegative (x, 10.0f, 5.0f, span), 2.0f);

            const auto v = juce::jlimit (0.0f, 1.0f, peak);
            g.setGradientFill ({ colours::magenta, 0.0f, 10.0f, colours::cyan, 0.0f, h - 10.0f, false });
            g.fillRoundedRectangle (nonNegative (x, h - 10.0f - v * span, 5.0f, v * span), 2.0f);
        }
    }

    void Visualizer::paintReadouts (juce::Graphics& g, int w, int h) const
    {
        // Laying out the texts costs more than the rest of a paint of a ground line's row; the
        // texts stand in their top line, one font height down from 8.
        if (! g.clipRegionIntersects ({ 0, 8, w, 14 }))
            return;

        g.setFont (mono (10.0f));
        g.setColour (colours::cyan.withAlpha ((juce::uint8) 0xcc));
        g.drawText (voicesReadout (processor.feed().activeVoiceCount()),
                    12, 8, juce::jmax (0, w - 24), juce::jmax (0, h - 16), juce::Justification::topLeft, true);
        g.drawText (peakReadout (peakL, peakR), 34, 8, juce::jmax (0, w - 68), juce::jmax (0, h - 16),
                    juce::Justification::topRight, true);
    }
}
