/*
 * Paints an oscillator's wavetable from two cached images, with a moving dot drawn live on top.
 * Both the tick and paint() condense the parameters, the table and the routings into a Look: the
 * tick compares it with what it last showed to decide how much to repaint, and paint() turns it
 * into cache keys. The stack image is copied into the picture image, the picture goes to the
 * screen, and the dot comes last. The dot takes its size from the level step in pictureKey, so
 * pictureFor() has to run before paintDot(). A change broadcast from the processor drops
 * everything cached.
 */
#include "ui/widgets/WavetableDisplay.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"
#include "ui/widgets/WavetableSlice.h"

#include <algorithm>
#include <cmath>

namespace ui
{
    namespace
    {
        constexpr int stackSlices = 22;
        const juce::String acceptedExtensions { "wav;aif;aiff;flac" };

        // The path comes as plain text from a drag, so the File is made without the check for an
        // absolute path. The extension test ignores case and takes the semicolon-separated list as
        // it stands.
        bool isAccepted (const juce::String& path)
        {
            return juce::File::createFileWithoutCheckingPath (path).hasFileExtension (acceptedExtensions);
        }

        void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter)
        {
            g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
        }

        juce::Rectangle<float> captionArea (int w, int h)
        {
            return { 10.0f, 6.0f, (float) juce::jmax (w - 20, 0), (float) juce::jmax (h - 12, 0) };
        }
    }

    // The two parameter atomics are looked up once here and then read directly on each tick and
    // paint. They belong to the processor's parameter state, so the processor has to outlive the
    // display.
    WavetableDisplay::WavetableDisplay (TonvaleProcessor& p, int oscIndex)
        : processor (p),
          osc (oscIndex),
          onValue (p.apvts.getRawParameterValue (paramIdOf (tvl::oscParam (oscIndex, tvl::OscParam::on)))),
          positionValue (p.apvts.getRawParameterValue (paramIdOf (tvl::oscParam (oscIndex, tvl::OscParam::pos)))),
          routings (p.apvts)
    {
        jassert (osc >= 0 && osc < tvl::kNumOscs);
        setTooltip ("Drop a WAV here to import it as a wavetable. Double-click to edit.");
        processor.structureChanged.addChangeListener (this);
    }

    WavetableDisplay::~WavetableDisplay()
    {
        // The broadcaster keeps a plain pointer to its listener, so a display that stayed
        // registered would be called after its destruction.
        processor.structureChanged.removeChangeListener (this);
    }

    void WavetableDisplay::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        stackCache.clear();
        pictureCache.clear();
        // A default key holds a null table, which no look that reaches litOutline() has, so the
        // next call rebuilds the outline even if a new table sits at the old address.
        outlineKey = {};
        repaint();
    }

    // The finite test matters because timerCallback() adds this value to phase: a single NaN would
    // stay in the sum and stop the dot for good.
    float WavetableDisplay::outputPeak() const noexcept
    {
        const float peak = processor.feed().peakLeft();
        return std::isfinite (peak) && peak > 0.0f ? peak : 0.0f;
    }

    int WavetableDisplay::levelStepNow() const noexcept
    {
        // The level saturates at half of full scale: a peak of 0.25 gives step 32 of 64, and 0.5
        // or more gives 64.
        return juce::roundToInt (juce::jmin (2.0f * outputPeak(), 1.0f) * (float) levelSteps);
    }

    WavetableDisplay::Look WavetableDisplay::currentLook() const
    {
        Look look;
        look.table = processor.feed().tableFor (osc);
        look.on = onValue->load (std::memory_order_relaxed) > 0.5f;
        look.position = juce::jlimit (0.0f, 1.0f, positionValue->load (std::memory_order_relaxed));
        look.width = getWidth();
        look.height = getHeight();

        // While the oscillator is off, reach and numRoutes keep their defaults, so a routing edit
        // does not make the look differ and causes no repaint. The reach is not clamped here:
        // position 0.9 with a routed 0.3 gives 1.2, which WavetableSlice draws at depth 1.
        if (look.on)
        {
            look.reach = look.position + routedAmount;
            look.numRoutes = numRoutes;
        }

        return look;
    }

    // Both the tick and paint() call this, and whichever comes first uses up the change that
    // refresh() reports. The result therefore lives in members, where the other one finds it.
    void WavetableDisplay::readRoutings()
    {
        if (routings.refresh())
            routedAmount = routings.amountFor (tvl::oscParam (osc, tvl::OscParam::pos), numRoutes);
    }

    void WavetableDisplay::timerCallback()
    {
        // Outlines a second: 0.48 in silence, 1.68 at full level.
        constexpr auto tickSeconds = SharedTick::periodsFor (tickIntervalMs) * SharedTick::basePeriodMs / 1000.0;
        phase += tickSeconds * (0.48 + 1.2 * (double) outputPeak());
        readRoutings();
        const auto look = currentLook();
        const auto levelStep = look.on ? levelStepNow() : 0;

        // The default shownLook has position -1, which differs from a position clamped to 0..1, so
        // the first tick repaints everything. The level step and the dot box are recorded as well,
        // because the next tick compares against them.
        if (! (look == shownLook))
        {
            shownLook = look;
            shownLevelStep = levelStep;
            shownDot = look.on ? dotBox (look) : juce::Rectangle<int>();
            repaint();
            return;
        }

        if (! look.on || look.table == nullptr)
            return;

        if (levelStep != shownLevelStep)
        {
            shownLevelStep = levelStep;
            repaint (litArea (look));
        }

        // Whole-pixel boxes are compared, so a dot that has not moved far enough to change its box
        // costs nothing. The old box is repainted before shownDot is overwritten; otherwise the
        // dot would leave a trail.
        if (const auto dot = dotBox (look); dot != shownDot)
        {
            repaint (shownDot);
            repaint (dot);
            shownDot = dot;
        }
    }

    // The routings are read here too, since a paint can come before the first tick. Without a
    // table only the frame and the drop state are drawn, as the drawing methods below dereference
    // look.table.
    void WavetableDisplay::paint (juce::Graphics& g)
    {
        readRoutings();
        const auto look = currentLook();

        if (look.table == nullptr)
        {
            drawDisplayFrame (g, getLocalBounds().toFloat());
            paintDropState (g);
            return;
        }

        // The caches are made at the physical scale of this paint, so a window moved to a screen
        // with another scale gets new images instead of stretched ones.
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        pictureFor (look, scale).blend (g);

        if (look.on)
            paintDot (g, look);

        paintDropState (g);
    }

    const juce::Image& WavetableDisplay::stackFor (const Look& look, float scale)
    {
        const StackKey key { look.table, look.position, look.on, look.width, look.height, scale };

        if (! stackCache.isMadeFor ((float) look.width, (float) look.height, scale) || ! (key == stackKey))
        {
            stackKey = key;
            stackCache.draw ((float) look.width, (float) look.height, scale, juce::Image::ARGB, [&] (juce::Graphics& cache)
            {
                drawDisplayFrame (cache, getLocalBounds().toFloat());
                drawStack (cache, look);
            });
        }

        return stackCache.getImage();
    }

    const CachedLayer& WavetableDisplay::pictureFor (const Look& look, float scale)
    {
        // stackFor() has to come first: it brings stackKey up to date, and the picture's key
        // contains a copy of it. A new stack thereby forces a new picture, while a level change
        // redraws the picture over the stack already cached.
        const auto& stack = stackFor (look, scale);
        const PictureKey key { stackKey, look.reach, look.numRoutes, look.on ? levelStepNow() : 0 };

        if (! pictureCache.isMadeFor ((float) look.width, (float) look.height, scale) || ! (key == pictureKey))
        {
            // During a chord the level changes the lit frame on most ticks: the image is reused.
            pictureKey = key;
            juce::Graphics cache (pictureCache.makeBlank ((float) look.width, (float) look.height, scale, juce::Image::ARGB));
            // The stack image is already in physical pixels, so it is copied before the scale is
            // applied; after it, the stack would be enlarged twice. The lit frame and the caption
            // are then drawn in component coordinates.
            cache.drawImageAt (stack, 0, 0);
            cache.addTransform (juce::AffineTransform::scale (scale));

            if (look.on)
                drawLitFrame (cache, look);

            paintCaption (cache, look);
        }

        return pictureCache;
    }

    void WavetableDisplay::drawStack (juce::Graphics& g, const Look& look) const
    {
        const float baseAlpha = look.on ? 0.16f : 0.07f;

        // Slices run from back to front, so nearer lines cover farther ones. Nearness falls from 1
        // at the position to 0 a third of the depth away: for position 0.5, slice 10 has depth
        // 0.476, nearness 0.93 and, when on, an alpha of about 0.39.
        for (int k = stackSlices - 1; k >= 0; --k)
        {
            const float depth = (float) k / (float) (stackSlices - 1);
            const float nearness = 1.0f - juce::jmin (3.0f * std::abs (depth - look.position), 1.0f);
            g.setColour (withAlphaClamped (colours::violet.interpolatedWith (colours::cyan, nearness), baseAlpha + 0.25f * nearness));
            g.strokePath (WavetableSlice (depth, look.innerWidth(), look.innerHeight()).path (*look.table, false), juce::PathStrokeType (1.0f));
        }
    }

    void WavetableDisplay::drawLitFrame (juce::Graphics& g, const Look& look) const
    {
        // The level comes from pictureKey, which pictureFor() sets before calling this, so the
        // image always matches the key it is stored under.
        const float q = (float) pictureKey.levelStep / (float) levelSteps;
        const WavetableSlice lit (look.position, look.innerWidth(), look.innerHeight());

        if (look.numRoutes > 0)
        {
            // The slice is clamped to the stack, so a modulation past either end shows there.
            const WavetableSlice reached (look.reach, look.innerWidth(), look.innerHeight());
            g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x80));
            g.strokePath (reached.path (*look.table, false), juce::PathStrokeType (1.2f));
        }

        g.setGradientFill (juce::ColourGradient (withAlphaClamped (colours::cyan, 0.28f + 0.2f * q), lit.left, lit.baseline - lit.amplitude,
                                                 colours::violet.withAlpha ((juce::uint8) 0x05), lit.left, lit.baseline + 0.3f * lit.amplitude, false));
        g.fillPath (lit.path (*look.table, true));
        glowStroke (g, lit.path (*look.table, false), colours::cyan, 1.6f, 0.9f + 0.6f * q);
    }

    // The outline and its length share one key and are renewed together, because measuring the
    // path on every tick and paint would repeat work that changes only with the key.
    const juce::Path& WavetableDisplay::litOutline (const Look& look)
    {
        const OutlineKey key { look.table, look.position, look.width, look.height };

        if (! (key == outlineKey))
        {
            outlineKey = key;
            outline = WavetableSlice (look.position, look.innerWidth(), look.innerHeight()).path (*look.table, false);
            outlineLength = outline.getLength();
        }

        return outline;
    }

    juce::Point<float> WavetableDisplay::dotCentre (const Look& look)
    {
        // This call must precede the use of outlineLength, which it may renew. Only the fraction
        // of phase counts: 2.25 puts the dot a quarter of the way along the outline.
        const auto& path = litOutline (look);
        return path.getPointAlongPath ((float) std::fmod (phase, 1.0) * outlineLength);
    }

    juce::Rectangle<int> WavetableDisplay::dotBox (const Look& look)
    {
        // The tick asks for a box whenever the oscillator is on, even when it has no table to
        // trace.
        if (look.table == nullptr)
            return {};

        // The halo at its widest (full level), and a pixel for its antialiased edge: the level a
        // paint reads may have risen since this tick.
        constexpr float diameter = 8.0f * (2.0f + 2.0f);
        return juce::Rectangle<float> (diameter, diameter).withCentre (dotCentre (look)).expanded (1.0f).getSmallestIntegerContainer();
    }

    juce::Rectangle<int> WavetableDisplay::litArea (const Look& look)
    {
        // The fill closes the outline along the baseline; the glow's widest pass is six times
        // the 1.6-pixel line, half of it either side.
        const WavetableSlice lit (look.position, look.innerWidth(), look.innerHeight());
        const auto baseline = juce::Rectangle<float> (lit.left, lit.baseline, lit.width, 1.0f);   // an empty one would not count
        // Half of the glow's 9.6 pixels is 4.8, so 6 leaves a little over a pixel for soft edges.
        // The reached slice does not follow the level and needs no room here.
        return litOutline (look).getBounds().getUnion (baseline).expanded (6.0f).getSmallestIntegerContainer();
    }

    void WavetableDisplay::paintDot (juce::Graphics& g, const Look& look)
    {
        const auto dot = dotCentre (look);
        const float r = 2.0f + 2.0f * (float) pictureKey.levelStep / (float) levelSteps;   // the level the picture shows
        // The radial gradient reaches zero alpha at 4r, exactly the rim of the 8r-wide halo, so no
        // edge shows. Level step 32 gives r = 3 and a halo 24 pixels wide.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x8C), dot,
                                                 juce::Colours::white.withAlpha ((juce::uint8) 0), dot.translated (4.0f * r, 0.0f), true));
        fillCircle (g, dot, 8.0f * r);
        g.setColour (juce::Colours::white);
        fillCircle (g, dot, 2.0f * r);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
        fillCircle (g, dot, r);
    }

    void WavetableDisplay::paintCaption (juce::Graphics& g, const Look& look) const
    {
        g.setColour (colours::dim);
        g.setFont (mono (10.0f));
        g.drawText (wavetableCaption (juce::String::fromUTF8 (look.table->name.c_str()), look.position, look.table->frameCount),
                    captionArea (getWidth(), getHeight()), juce::Justification::topRight, false);
    }

    // Drawn straight to the screen and not into the caches, so hovering or a new error needs no
    // new picture. The hover prompt returns early and hides an earlier error while it shows.
    void WavetableDisplay::paintDropState (juce::Graphics& g) const
    {
        const auto bounds = getLocalBounds().toFloat();

        if (dropHover)
        {
            g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x26));
            g.fillRoundedRectangle (bounds, 6.0f);
            g.setColour (colours::cyan);
            g.drawRoundedRectangle (bounds.reduced (1.0f), 6.0f, 1.5f);
            drawSpacedText (g, "Drop to import wavetable", bounds, juce::Justification::centred, 11.0f, 0.2f, true);
            return;
        }

        if (error.isNotEmpty())
        {
            g.setColour (colours::magenta);
            g.setFont (mono (10.0f));
            g.drawText (error, captionArea (getWidth(), getHeight()), juce::Justification::bottomLeft, true);
        }
    }

    void WavetableDisplay::mouseDoubleClick (const juce::MouseEvent&)
    {
        if (onEdit)
            onEdit();
    }

    bool WavetableDisplay::hasAcceptedFile (const juce::StringArray& files)
    {
        return std::any_of (files.begin(), files.end(), isAccepted);
    }

    bool WavetableDisplay::isInterestedInFileDrag (const juce::StringArray& files)
    {
        return hasAcceptedFile (files);
    }

    void WavetableDisplay::fileDragEnter (const juce::StringArray&, int, int)
    {
        dropHover = true;
        repaint();
    }

    void WavetableDisplay::fileDragExit (const juce::StringArray&)
    {
        dropHover = false;
        repaint();
    }

    void WavetableDisplay::filesDropped (const juce::StringArray& files, int, int)
    {
        // The hover state is cleared here because JUCE may not call fileDragExit() after a drop.
        dropHover = false;
        repaint();
        // The first accepted file wins and the others are ignored: of "notes.txt" and "pad.WAV",
        // the second is imported. With none accepted, the earlier error text stays.
        const auto* chosen = std::find_if (files.begin(), files.end(), isAccepted);

        if (chosen == files.end())
            return;

        // The import decodes and analyses on this thread; a long file takes a moment.
        juce::String message;
        juce::MouseCursor::showWaitCursor();
        const bool imported = processor.importWavetable (osc, juce::File::createFileWithoutCheckingPath (*chosen), message);
        juce::MouseCursor::hideWaitCursor();
        error = imported ? juce::String() : message;
    }
}
