/*
 * Shows one envelope as a glowing curve with three handles and lets the mouse reshape it. Nothing
 * about the shape is stored: each use reads the parameters' current values, and the geometry turns
 * them into points for painting or turns a mouse position back into parameter values. A press
 * picks the handle, and that choice steers the drag, the host gestures and the highlight until
 * release. A press that misses the handles makes the drag a modulation source instead. The timer
 * catches changes that come from elsewhere.
 */
#include "ui/widgets/EnvelopeDisplay.h"

#include "params/ParamBlocks.h"
#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/ModDragOverlay.h"
#include "ui/widgets/ModDragSource.h"
#include "ui/widgets/ModIds.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"

#include <cmath>

namespace ui
{
    namespace
    {
        constexpr int bendSteps = 24;

        // Appends the stage in even steps of x, bending only y. It starts at step 1, so the path
        // must already stand at from; the signed difference serves rising and falling stages
        // alike.
        void addBentStage (juce::Path& path, juce::Point<float> from, juce::Point<float> to, float curve)
        {
            for (int i = 1; i <= bendSteps; ++i)
            {
                const auto t = (float) i / (float) bendSteps;
                path.lineTo (from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * envelopeBend (curve, t));
            }
        }
    }

    EnvelopeDisplay::EnvelopeDisplay (TonvaleProcessor& p, int envIndex)
        : processor (p),
          env (envIndex)
    {
        jassert (env >= 0 && env < tvl::kNumEnvs);

        for (int f = 0; f < numFields; ++f)
        {
            // The field number is also the index into both arrays, so the order of Field must
            // match the one envParam expects.
            const auto id = paramIdOf (tvl::envParam (env, f));
            rawValues[(size_t) f] = p.apvts.getRawParameterValue (id);
            parameters[(size_t) f] = p.apvts.getParameter (id);
        }

        setTooltip ("Drag the handles to shape it. Drag the curve onto a knob to modulate it.");
    }

    EnvelopeDisplay::~EnvelopeDisplay() = default;

    // Relaxed order is enough, as each value is used by itself; values read one after another may
    // come from different moments of a change.
    float EnvelopeDisplay::raw (Field field) const noexcept
    {
        return rawValues[(size_t) field]->load (std::memory_order_relaxed);
    }

    EnvelopeTimes EnvelopeDisplay::times() const noexcept
    {
        return { raw (attack), raw (decay), raw (sustain), raw (release) };
    }

    EnvelopeGeometry EnvelopeDisplay::geometry() const noexcept
    {
        return { (float) getWidth(), (float) getHeight() };
    }

    std::array<juce::Point<float>, 5> EnvelopeDisplay::points() const noexcept
    {
        return geometry().points (times());
    }

    void EnvelopeDisplay::set (Field field, float plain)
    {
        auto& parameter = *parameters[(size_t) field];
        // The host is given the normalised 0 to 1 value, while raw and the geometry work in plain
        // units.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
    }

    // Calls action for the parameters the held handle moves, and for none without a handle. The
    // decay handle has two, as its x sets decay and its y sustain. Gestures begin and end through
    // this one mapping, so both reach the same parameters as long as dragHandle stays unchanged
    // between them.
    void EnvelopeDisplay::forEachDragged (const std::function<void (juce::RangedAudioParameter&)>& action)
    {
        if (dragHandle == attackHandle)
            action (*parameters[attack]);

        if (dragHandle == decayHandle)
        {
            action (*parameters[decay]);
            action (*parameters[sustain]);
        }

        if (dragHandle == releaseHandle)
            action (*parameters[release]);
    }

    void EnvelopeDisplay::mouseEnter (const juce::MouseEvent&)
    {
        // Envelopes are numbered from 0, so env counts onward from env1.
        setHoveredSource (*this, sourceAfter (tvl::ModSource::env1, env));
    }

    void EnvelopeDisplay::mouseExit (const juce::MouseEvent&)
    {
        setHoveredSource (*this, tvl::ModSource::none);
    }

    void EnvelopeDisplay::mouseDown (const juce::MouseEvent& e)
    {
        // The handle must be stored first, because forEachDragged reads it to choose whose
        // gestures begin.
        dragHandle = geometry().handleAt (times(), e.position);
        forEachDragged ([] (juce::RangedAudioParameter& p) { p.beginChangeGesture(); });
    }

    void EnvelopeDisplay::mouseDrag (const juce::MouseEvent& e)
    {
        if (dragHandle < 0)
        {
            ModDragOverlay::sourceDrag (*this, sourceAfter (tvl::ModSource::env1, env), e);
            return;
        }

        const auto shape = geometry();
        // Read once before anything is set, so the decay position is worked out from the times as
        // they were when this event arrived.
        const auto now = times();

        if (dragHandle == attackHandle)
            set (attack, shape.attackForX (now, e.position.x));

        if (dragHandle == decayHandle)
        {
            set (decay, shape.decayForX (now, e.position.x));
            set (sustain, shape.sustainForY (e.position.y));
        }

        if (dragHandle == releaseHandle)
            set (release, shape.releaseForX (now, e.position.x));

        repaint();
    }

    void EnvelopeDisplay::mouseUp (const juce::MouseEvent& e)
    {
        // Only a drag that missed the handles can be a source drag; forEachDragged then finds
        // nothing to end.
        if (dragHandle < 0)
            dropSourceDrag (*this, e);

        // Must run before dragHandle is reset, or the gestures begun in mouseDown would stay open
        // in the host.
        forEachDragged ([] (juce::RangedAudioParameter& p) { p.endChangeGesture(); });
        dragHandle = noHandle;
        repaint();
    }

    void EnvelopeDisplay::timerCallback()
    {
        // Folds the five values into one number to compare with the last look. The weight makes
        // the place count: a 1 in attack alone gives 1.31 to the fourth power, about 2.945, while
        // a 1 in curve alone gives 1.
        constexpr float weight = 1.31f;
        const auto signature = (((raw (attack) * weight + raw (decay)) * weight + raw (sustain)) * weight + raw (release)) * weight + raw (curve);

        if (signature == lastSignature)
            return;

        lastSignature = signature;
        repaint();
    }

    // Joins the five points in order: attack, decay and release are bent by the one curve value,
    // while the stretch from p[2] to p[3], the held sustain, is straight. The path is left open,
    // as paint strokes it without a base line.
    juce::Path EnvelopeDisplay::shapePath() const
    {
        const auto p = points();
        const auto bend = raw (curve);

        juce::Path path;
        path.startNewSubPath (p[0]);
        addBentStage (path, p[0], p[1], bend);
        addBentStage (path, p[1], p[2], bend);
        path.lineTo (p[3]);
        addBentStage (path, p[3], p[4], bend);
        return path;
    }

    void EnvelopeDisplay::paint (juce::Graphics& g)
    {
        const auto w = getWidth(), h = getHeight();
        const auto c = env == 0 ? colours::cyan : colours::lime;

        g.setColour (juce::Colour (0xd903040a));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

        g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x0D));
        // The lines keep 2 pixels clear at both ends, so a component 4 pixels high or less gets no
        // columns; the rows below follow the same rule for width.
        if (w > 12 && h - 4 > 0)
            for (int x = 12; x < w; x += 24)
                g.fillRect (x, 2, 1, h - 4);
        if (h > 12 && w - 4 > 0)
            for (int y = 12; y < h; y += 24)
                g.fillRect (2, y, w - 4, 1);

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0F));
        g.drawRoundedRectangle (getLocalBounds().toFloat(), 6.0f, 1.0f);

        const auto path = shapePath();
        const auto p = points();

        // The fill works on a copy, so the closing line back to the start is filled but not
        // stroked by the glow.
        auto fill = path;
        fill.lineTo (p[0]);
        fill.closeSubPath();
        g.setGradientFill (juce::ColourGradient (c.withAlpha ((juce::uint8) 0x40), 0.0f, 0.0f,
                                                 c.withAlpha ((juce::uint8) 0), 0.0f, (float) h, false));
        g.fillPath (fill);

        glowStroke (g, path, c, 1.5f, 1.0f);

        // Drawn last to lie over the curve. The handle constants double as indices into the
        // points, so they must keep to the points' order.
        for (int handle : { attackHandle, decayHandle, releaseHandle })
        {
            const bool dragged = handle == dragHandle;
            const auto r = dragged ? 3.5f : 2.6f;
            const auto colour = dragged ? colours::magenta : c;
            const auto at = p[(size_t) handle];

            // The halo's gradient fades out at 4r, which is also the ellipse's radius, so no edge
            // shows: r = 2.6 gives a halo of radius 10.4, a disc of 2.6 and a white centre of 1.3.
            g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x8C), at,
                                                     colour.withAlpha ((juce::uint8) 0), at.translated (4.0f * r, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (8.0f * r, 8.0f * r).withCentre (at));
            g.setColour (colour);
            g.fillEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (at));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
            g.fillEllipse (juce::Rectangle<float> (r, r).withCentre (at));
        }
    }
}
