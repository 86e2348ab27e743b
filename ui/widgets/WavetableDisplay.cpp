#include "ui/widgets/WavetableDisplay.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/ModAmount.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/WavetableSlice.h"

#include <algorithm>
#include <cmath>

namespace ui
{
    namespace
    {
        constexpr int stackSlices = 22;
        const juce::String acceptedExtensions { "wav;aif;aiff;flac" };

        juce::String idOf (int paramIndex)
        {
            return juce::String::fromUTF8 (tvl::paramSpecs()[(size_t) paramIndex].id.c_str());
        }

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

    WavetableDisplay::WavetableDisplay (TonvaleProcessor& p, int oscIndex)
        : processor (p),
          osc (oscIndex),
          onValue (p.apvts.getRawParameterValue (idOf (tvl::oscParam (oscIndex, tvl::OscParam::on)))),
          positionValue (p.apvts.getRawParameterValue (idOf (tvl::oscParam (oscIndex, tvl::OscParam::pos))))
    {
        jassert (osc >= 0 && osc < tvl::kNumOscs);
        setTooltip ("Drop a WAV here to import it as a wavetable. Double-click to edit.");
        processor.structureChanged.addChangeListener (this);
        startTimer (25);
    }

    WavetableDisplay::~WavetableDisplay()
    {
        stopTimer();
        processor.structureChanged.removeChangeListener (this);
    }

    void WavetableDisplay::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        stackCache = {};
        repaint();
    }

    float WavetableDisplay::outputPeak() const noexcept
    {
        const float peak = processor.peakLeft.load (std::memory_order_relaxed);
        return std::isfinite (peak) && peak > 0.0f ? peak : 0.0f;
    }

    void WavetableDisplay::timerCallback()
    {
        phase += 0.012 + 0.03 * (double) outputPeak();
        const bool on = onValue->load (std::memory_order_relaxed) > 0.5f;
        const auto* table = processor.engine.tableFor (osc);
        const float position = positionValue->load (std::memory_order_relaxed);

        // While on, the dot moves on every tick; while off, the picture changes only with the
        // table or the position (the last tick that found it on repaints it without the dot).
        if (! on && ! shownOn && table == shownTable && position == shownPosition)
            return;

        shownOn = on;
        shownTable = table;
        shownPosition = position;
        repaint();
    }

    void WavetableDisplay::paint (juce::Graphics& g)
    {
        drawDisplayFrame (g, getLocalBounds().toFloat());

        if (const auto* table = processor.engine.tableFor (osc))
        {
            const Shown shown { *table,
                                onValue->load (std::memory_order_relaxed) > 0.5f,
                                juce::jlimit (0.0f, 1.0f, positionValue->load (std::memory_order_relaxed)),
                                juce::jmin (2.0f * outputPeak(), 1.0f),
                                (float) juce::jmax (getWidth() - 28, 0),
                                (float) juce::jmax (getHeight() - 24, 0) };
            paintStack (g, shown);

            if (shown.on)
                paintLitFrame (g, shown);

            paintCaption (g, shown);
        }

        paintDropState (g);
    }

    void WavetableDisplay::paintStack (juce::Graphics& g, const Shown& shown)
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const StackKey key { &shown.table, shown.position, shown.on, getWidth(), getHeight(), scale };

        if (! stackCache.isValid() || ! (key == stackKey))
        {
            stackKey = key;
            stackCache = juce::Image (juce::Image::ARGB, juce::jmax (1, (int) std::ceil ((float) getWidth() * scale)),
                                      juce::jmax (1, (int) std::ceil ((float) getHeight() * scale)), true);
            juce::Graphics cache (stackCache);
            cache.addTransform (juce::AffineTransform::scale (scale));
            drawStack (cache, shown);
        }

        g.setOpacity (1.0f);   // an image is drawn at the opacity of the colour last set
        g.drawImageTransformed (stackCache, juce::AffineTransform::scale (1.0f / scale));
    }

    void WavetableDisplay::drawStack (juce::Graphics& g, const Shown& shown) const
    {
        const float baseAlpha = shown.on ? 0.16f : 0.07f;

        for (int k = stackSlices - 1; k >= 0; --k)
        {
            const float depth = (float) k / (float) (stackSlices - 1);
            const float nearness = 1.0f - juce::jmin (3.0f * std::abs (depth - shown.position), 1.0f);
            g.setColour (withAlphaClamped (colours::violet.interpolatedWith (colours::cyan, nearness), baseAlpha + 0.25f * nearness));
            g.strokePath (WavetableSlice (depth, shown.innerWidth, shown.innerHeight).path (shown.table, false), juce::PathStrokeType (1.0f));
        }
    }

    void WavetableDisplay::paintLitFrame (juce::Graphics& g, const Shown& shown) const
    {
        const float q = shown.level;
        const WavetableSlice lit (shown.position, shown.innerWidth, shown.innerHeight);
        int numRoutes = 0;
        const float modulation = modAmountFor (processor.apvts, tvl::oscParam (osc, tvl::OscParam::pos), numRoutes);

        if (numRoutes > 0)
        {
            // The slice is clamped to the stack, so a modulation past either end shows there.
            const WavetableSlice reached (shown.position + modulation, shown.innerWidth, shown.innerHeight);
            g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x80));
            g.strokePath (reached.path (shown.table, false), juce::PathStrokeType (1.2f));
        }

        g.setGradientFill (juce::ColourGradient (withAlphaClamped (colours::cyan, 0.28f + 0.2f * q), lit.left, lit.baseline - lit.amplitude,
                                                 colours::violet.withAlpha ((juce::uint8) 0x05), lit.left, lit.baseline + 0.3f * lit.amplitude, false));
        g.fillPath (lit.path (shown.table, true));

        const auto outline = lit.path (shown.table, false);
        glowStroke (g, outline, colours::cyan, 1.6f, 0.9f + 0.6f * q);

        const auto dot = outline.getPointAlongPath ((float) std::fmod (phase, 1.0) * outline.getLength());
        const float r = 2.0f + 2.0f * q;
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x8C), dot,
                                                 juce::Colours::white.withAlpha ((juce::uint8) 0), dot.translated (4.0f * r, 0.0f), true));
        fillCircle (g, dot, 8.0f * r);
        g.setColour (juce::Colours::white);
        fillCircle (g, dot, 2.0f * r);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
        fillCircle (g, dot, r);
    }

    void WavetableDisplay::paintCaption (juce::Graphics& g, const Shown& shown) const
    {
        g.setColour (colours::dim);
        g.setFont (mono (10.0f));
        g.drawText (wavetableCaption (juce::String::fromUTF8 (shown.table.name.c_str()), shown.position, shown.table.frameCount),
                    captionArea (getWidth(), getHeight()), juce::Justification::topRight, false);
    }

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
        dropHover = false;
        repaint();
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
