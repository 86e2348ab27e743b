/*
 * Draws one LFO's wave under a moving playhead and, while the shape is custom, turns mouse
 * gestures into point edits. A press picks a point or a segment and copies the processor's points
 * into draft; drags change draft alone, and the next frame or the release hands it to the
 * processor. For drawing, currentLook gathers what the still picture depends on, timerCallback
 * compares it with the last frame to decide how much to repaint, and paint rebuilds two cached
 * images when that look or the pixel scale differs. The selection links both halves: shownPoints
 * returns draft while a point or segment is selected, else the processor's list.
 */
#include "ui/widgets/LfoEditor.h"

#include "engine/voice/Lfo.h"
#include "params/ParamBlocks.h"
#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/FormatValue.h"
#include "ui/widgets/ModDragOverlay.h"
#include "ui/widgets/ModDragSource.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"
#include "ui/widgets/PopupClick.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ui
{
    namespace
    {
        constexpr int waveSteps = 240;
        constexpr int sourceOffset = 5;   // LFO n (0-based) is modulation source n + 5

        // The atomic belongs to the processor's parameter tree and is not owned here. JUCE returns
        // null for an unknown ID and the readers below dereference without a test, so paramIndex
        // must name a registered parameter.
        std::atomic<float>* rawValue (TonvaleProcessor& processor, int paramIndex)
        {
            return processor.apvts.getRawParameterValue (paramIdOf (paramIndex));
        }

        void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
        {
            // The gradient reaches alpha 0 at the same radius as the ellipse below, so the glow
            // ends without a visible rim.
            g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x8C), centre,
                                                     colour.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
        }

        void fillDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
        {
            g.setColour (colour);
            g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
        }

        /** A fingerprint of points (FNV-1a over their bits): two lists that draw differently
            differ in it. */
        std::uint64_t fingerprintOf (const lfoedit::Points& points) noexcept
        {
            std::uint64_t hash = 14695981039346656037ull;
            const auto mix = [&hash] (std::uint32_t word)
            {
                hash = (hash ^ word) * 1099511628211ull;
            };

            // The bits are hashed, not the values, so 0.0 and -0.0 count as different; that costs
            // a repaint at most.
            mix ((std::uint32_t) points.size());
            for (const auto& p : points)
                for (const auto coordinate : { p.x, p.y, p.curve })
                    mix (std::bit_cast<std::uint32_t> (coordinate));

            return hash;
        }
    }

    LfoEditor::LfoEditor (TonvaleProcessor& p)
        : processor (p)
    {
        // The order inside the braces must follow the fields of LfoValues: shape, rate, sync,
        // division. All eight LFOs are looked up here, so frames and paints read atomics without
        // searching by ID.
        for (int n = 0; n < (int) values.size(); ++n)
            values[(size_t) n] = { rawValue (p, tvl::lfoParam (n, tvl::LfoParam::shape)),
                                   rawValue (p, tvl::lfoParam (n, tvl::LfoParam::rate)),
                                   rawValue (p, tvl::lfoParam (n, tvl::LfoParam::sync)),
                                   rawValue (p, tvl::lfoParam (n, tvl::LfoParam::div)) };
    }

    void LfoEditor::setLfo (int newLfo)
    {
        jassert (newLfo >= 0 && newLfo < tvl::kNumLfos);
        // This has to come before lfo changes: sendDraft addresses the LFO by that index, and a
        // waiting edit would otherwise land in the new one.
        sendDraft();
        lfo = newLfo;
        repaint();
    }

    bool LfoEditor::isCustom() const noexcept
    {
        return (int) values[(size_t) lfo].shape->load (std::memory_order_relaxed) == (int) tvl::LfoShape::custom;
    }

    LfoPlot LfoEditor::plot() const noexcept
    {
        return { (float) getWidth(), (float) getHeight() };
    }

    float LfoEditor::value (float t) const noexcept
    {
        const auto shape = (int) values[(size_t) lfo].shape->load (std::memory_order_relaxed);
        // The table is passed along for every shape, but lfoPlotValue reads it for the custom one
        // alone.
        return lfoPlotValue (shape, t, processor.engine.lfoTables[(size_t) lfo].current());
    }

    const lfoedit::Points& LfoEditor::shownPoints() const noexcept
    {
        // During a drag the handles must follow the pointer before the processor has the edit.
        // Whoever sets a selection therefore also has to fill draft before the next paint.
        return selectedPoint >= 0 || selectedSegment >= 0 ? draft : processor.lfoPoints[(size_t) lfo];
    }

    // Called on each frame, at the release and on a change of LFO. The flag turns calls without a
    // new edit into no-ops, so ten mouse moves between two frames cost one setLfoPoints call.
    void LfoEditor::sendDraft()
    {
        if (! draftWaiting)
            return;

        draftWaiting = false;
        processor.setLfoPoints (lfo, draft);
    }

    LfoEditor::Look LfoEditor::currentLook() const
    {
        const auto& v = values[(size_t) lfo];
        constexpr auto relaxed = std::memory_order_relaxed;

        Look look;
        look.lfo = lfo;
        look.shape = (int) v.shape->load (relaxed);
        look.synced = v.sync->load (relaxed) > 0.5f;
        look.rate = v.rate->load (relaxed);
        look.division = v.division->load (relaxed);
        look.selectedPoint = selectedPoint;
        look.selectedSegment = selectedSegment;
        look.width = getWidth();
        look.height = getHeight();

        // For a built-in shape both fields keep their defaults, so a change to points that are not
        // drawn causes no repaint.
        if (look.shape == (int) tvl::LfoShape::custom)
        {
            const auto* table = processor.engine.lfoTables[(size_t) lfo].current();
            // The entries are copied because a kept pointer would compare equal after the table
            // had been refilled in place.
            std::copy (table, table + tvl::kLfoTableSize, look.table.begin());
            // The handles need their own entry: under a drag they come from draft, which can be
            // ahead of the engine's table.
            look.points = fingerprintOf (shownPoints());
        }

        return look;
    }

    float LfoEditor::playheadPhase() const noexcept
    {
        const auto phase = processor.lfoPhases[(size_t) lfo].load (std::memory_order_relaxed);
        // The finite test comes first because jlimit lets NaN through, and NaN would then reach
        // the integer rectangle of the playhead box.
        return std::isfinite (phase) ? juce::jlimit (0.0f, 1.0f, phase) : 0.0f;
    }

    juce::Rectangle<int> LfoEditor::playheadBoxNow() const noexcept
    {
        // One read serves both coordinates; reading the atomic twice could pair the x of one phase
        // with the wave height of another.
        const auto phase = playheadPhase();
        return plot().playheadBox (phase, value (phase));
    }

    void LfoEditor::timerCallback()
    {
        // Sending before the look is read lets whatever the send has changed by its return be
        // drawn in this frame, not the next.
        sendDraft();

        const auto look = currentLook();
        const auto playhead = playheadBoxNow();

        // A fresh shownLook has lfo -1, which equals no real look, so the first frame repaints
        // everything. The full repaint draws the playhead as well, hence no strip is needed after
        // it.
        if (! (look == shownLook))
        {
            shownLook = look;
            shownPlayhead = playhead;
            repaint();
            return;
        }

        // A playhead that moved by less than a pixel is left where it shows; one that wrapped
        // round to the start repaints its two places, not the plot between them.
        if (playhead == shownPlayhead)
            return;

        // In a plot 272 pixels wide, a wrap from phase 0.98 to 0.02 takes the box from x 225..294
        // to 6..33. Their union would be nearly the whole plot, so boxes that are apart go out as
        // two repaints.
        if (playhead.intersects (shownPlayhead))
        {
            repaint (playhead.getUnion (shownPlayhead));
        }
        else
        {
            repaint (shownPlayhead);
            repaint (playhead);
        }

        shownPlayhead = playhead;
    }

    void LfoEditor::mouseEnter (const juce::MouseEvent&)
    {
        setHoveredSource (*this, lfo + sourceOffset);
    }

    void LfoEditor::mouseExit (const juce::MouseEvent&)
    {
        // LFO sources begin at sourceOffset, so 0 matches none of them.
        setHoveredSource (*this, 0);
    }

    void LfoEditor::mouseDown (const juce::MouseEvent& e)
    {
        // Cleared before the shape test, so no selection outlives a press on a built-in shape.
        selectedPoint = selectedSegment = -1;

        if (! isCustom())
            return;

        const auto area = plot();
        // A copy is edited, and the processor's own list changes only through setLfoPoints.
        auto points = processor.lfoPoints[(size_t) lfo];
        selectedPoint = lfoedit::pointAt (points, area, e.position);

        // A point wins over a curve circle when both are in reach, so at most one of the two
        // selections is set.
        if (selectedPoint < 0 && points.size() >= 2)
            selectedSegment = lfoedit::segmentAt (points, area, e.position);

        if (isPopupClick (e.mods))
        {
            // An index of -1 or an end point is refused by removeInnerPoint, and then nothing is
            // sent.
            if (lfoedit::removeInnerPoint (points, selectedPoint))
                processor.setLfoPoints (lfo, points);

            // After a removal the index would name the point that followed the removed one, and a
            // drag would move that.
            selectedPoint = -1;
            draft = processor.lfoPoints[(size_t) lfo];
            repaint();
            return;
        }

        if (selectedPoint < 0 && selectedSegment < 0)
        {
            points.push_back (lfoedit::pointFor (area, e.position, ! e.mods.isAltDown()));
            processor.setLfoPoints (lfo, std::move (points));
            // The point was appended at the back, but its place in the processor's list may
            // differ, so it is looked up by position. Snapping shifts a click inside the plot by
            // up to xs / 64, which is 4.25 pixels at a width of 272 and stays within the 9-pixel
            // reach while xs is below 576.
            selectedPoint = lfoedit::pointAt (processor.lfoPoints[(size_t) lfo], area, e.position);
        }

        // Taken after any insertion, so that the selected index and draft refer to the same list.
        draft = processor.lfoPoints[(size_t) lfo];
        lastY = e.position.y;
        repaint();
    }

    void LfoEditor::mouseDrag (const juce::MouseEvent& e)
    {
        if (! isCustom())
        {
            ModDragOverlay::sourceDrag (*this, lfo + sourceOffset, e);
            return;
        }

        const auto area = plot();

        if (selectedPoint >= 0 && selectedPoint < (int) draft.size())
        {
            lfoedit::movePoint (draft, selectedPoint, area, e.position, ! e.mods.isAltDown());
            // The edit is only marked here; the next frame or the release sends it.
            draftWaiting = true;
        }
        else if (selectedSegment >= 1 && selectedSegment < (int) draft.size())
        {
            // Bending adds the travel since the last event, unlike movePoint, which takes the
            // pointer's absolute place. Without moving lastY on, the same travel would be added
            // again.
            lfoedit::bendSegment (draft, selectedSegment, area, lastY, e.position.y);
            lastY = e.position.y;
            draftWaiting = true;
        }

        repaint();
    }

    void LfoEditor::mouseUp (const juce::MouseEvent& e)
    {
        dropSourceDrag (*this, e);
        // Once the selection is cleared, shownPoints reads the processor's list, so the last edit
        // has to be there before the repaint or the handles would be drawn at their older places.
        sendDraft();
        selectedPoint = selectedSegment = -1;
        repaint();
    }

    void LfoEditor::paint (juce::Graphics& g)
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        // The look is read afresh because a paint may come without a frame before it, or at
        // another pixel scale. If it changed since the last frame, only the clipped part shows it
        // now; the next frame finds the difference from shownLook and repaints the rest.
        refreshLayers (currentLook(), scale);

        blendLayer (g, plotLayer, scale);
        paintPlayhead (g, plot());

        // The texts lie in two thin rows: a playhead strip copies only those of their pixels.
        for (const auto& row : textRows())
        {
            const juce::Graphics::ScopedSaveState state (g);
            // An empty intersection returns false and skips the copy; the saved state restores the
            // clip for the second row.
            if (g.reduceClipRegion (row))
                blendLayer (g, textLayer, scale);
        }
    }

    std::array<juce::Rectangle<int>, 2> LfoEditor::textRows() const noexcept
    {
        // Both texts sit in the box (8, 5, w - 16, h - 10), at its top and its bottom, 9.5 high.
        constexpr int rowHeight = 14;
        // At 300 x 160 the rows span y 5..19 and 141..155. The box must equal the one in
        // paintTexts, since text outside these rows is cached but not copied to the screen.
        const auto box = juce::Rectangle<int> (8, 5, juce::jmax (getWidth() - 16, 0), juce::jmax (getHeight() - 10, 0));
        return { box.withHeight (rowHeight), box.withTop (box.getBottom() - rowHeight) };
    }

    // The paint functions called here read live members and parameters, not look itself. Anything
    // new they depend on must therefore also become a field of Look, or the cached images go
    // stale.
    void LfoEditor::refreshLayers (const Look& look, float scale)
    {
        // The images are invalid before the first paint, which forces the first drawing.
        if (plotLayer.isValid() && look == layersLook && scale == layersScale)
            return;

        layersLook = look;
        layersScale = scale;

        const auto w = (float) getWidth(), h = (float) getHeight();
        const auto area = plot();
        plotLayer = drawLayer (w, h, scale, [&] (juce::Graphics& layer)
        {
            drawDisplayFrame (layer, getLocalBounds().toFloat());
            paintGrid (layer, area);
            paintWave (layer, area);

            if (look.shape == (int) tvl::LfoShape::custom)
                paintHandles (layer, area);
        });
        textLayer = drawLayer (w, h, scale, [this] (juce::Graphics& layer) { paintTexts (layer); });
    }

    void LfoEditor::paintGrid (juce::Graphics& g, const LfoPlot& area) const
    {
        g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x0F));

        // Positions are cut to whole pixels so the one-pixel lines stay sharp. The 14 and 20
        // repeat LfoPlot's left and top margins and have to change with them.
        if (area.M > 0.0f)
            for (int k = 1; k < 16; ++k)
                g.fillRect (juce::Rectangle<float> ((float) (int) (14.0f + (float) k * area.xs / 16.0f), 20.0f, 1.0f, area.M));

        if (area.xs > 0.0f)
        {
            // The line for k = 2 falls on area.cy and is painted over by the stronger centre line
            // below.
            for (int k = 1; k < 4; ++k)
                g.fillRect (juce::Rectangle<float> (14.0f, (float) (int) (20.0f + (float) k * area.M / 4.0f), area.xs, 1.0f));

            g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x26));
            g.fillRect (juce::Rectangle<float> (14.0f, (float) (int) area.cy, area.xs, 1.0f));
        }
    }

    void LfoEditor::paintWave (juce::Graphics& g, const LfoPlot& area) const
    {
        juce::Path wave;
        for (int i = 0; i <= waveSteps; ++i)
        {
            // A jump takes one step: a square is 1 at i = 119 and -1 at i = 120, so its edge leans
            // by 1/240 of the width.
            const auto t = (float) i / (float) waveSteps;
            const auto at = area.toScreen (t, value (t));
            if (i == 0)
                wave.startNewSubPath (at);
            else
                wave.lineTo (at);
        }

        // The fill is closed along the centre line on a copy; the stroke uses the open path and so
        // gets no line there.
        auto fill = wave;
        fill.lineTo (14.0f + area.xs, area.cy);
        fill.lineTo (14.0f, area.cy);
        fill.closeSubPath();
        g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x1A));
        g.fillPath (fill);

        glowStroke (g, wave, colours::magenta, 1.6f, 0.9f);
    }

    void LfoEditor::paintHandles (juce::Graphics& g, const LfoPlot& area) const
    {
        const auto& points = shownPoints();

        // Later points are drawn on top, which agrees with pointAt choosing the last one in reach.
        for (int i = 0; i < (int) points.size(); ++i)
        {
            const auto& p = points[(size_t) i];
            const auto at = area.toScreen (p.x, p.y);
            const auto colour = i == selectedPoint ? juce::Colours::white : colours::magenta;
            fillGlow (g, at, 12.8f, colour);
            fillDisc (g, at, 3.2f, colour);
            fillDisc (g, at, 1.6f, juce::Colours::white.withAlpha ((juce::uint8) 0xCC));

            // A segment belongs to the point at its right end, so the first point has no circle.
            if (i == 0)
                continue;

            const auto centre = lfoedit::curveCentre (points, i, area);
            g.setColour (i == selectedSegment ? colours::cyan : colours::cyan.withAlpha ((juce::uint8) 0x80));
            g.drawEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (centre), 1.2f);
        }
    }

    void LfoEditor::paintPlayhead (juce::Graphics& g, const LfoPlot& area) const
    {
        const auto phase = playheadPhase();
        const auto px = area.playheadX (phase);
        // The fade stays anchored here even where the plot's edge cuts the trail. At phase 0.1 and
        // xs 272 it starts at -13.2 and is cut at 14, where it already has half its full strength.
        const auto trailStart = px - 0.2f * area.xs;
        const auto trailLeft = juce::jmax (14.0f, trailStart), trailRight = juce::jmin (14.0f + area.xs, px);

        if (trailRight - trailLeft >= 0.0f)
        {
            g.setGradientFill (juce::ColourGradient (colours::magenta.withAlpha ((juce::uint8) 0), trailStart, 0.0f,
                                                     colours::magenta.withAlpha ((juce::uint8) 0x33), px, 0.0f, false));
            g.fillRect (juce::Rectangle<float> (trailLeft, 20.0f, trailRight - trailLeft, area.M));
        }

        const auto dot = area.toScreen (phase, value (phase));
        // The trail length and this radius must match playheadBox: frames repaint that box alone,
        // and pixels drawn beyond it would be left behind.
        fillGlow (g, dot, LfoPlot::playheadGlowRadius, juce::Colours::white);
        fillDisc (g, dot, 3.0f, juce::Colours::white);
        fillDisc (g, dot, 1.5f, juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
    }

    void LfoEditor::paintTexts (juce::Graphics& g) const
    {
        const auto& v = values[(size_t) lfo];
        const auto& specs = tvl::paramSpecs();
        const bool synced = v.sync->load (std::memory_order_relaxed) > 0.5f;
        // Sync chooses between the two parameters, yet Look holds both, so a change to the one not
        // shown also redraws the images.
        const auto speed = synced ? formatValue (specs[(size_t) tvl::lfoParam (lfo, tvl::LfoParam::div)], v.division->load (std::memory_order_relaxed)) + " SYNC"
                                  : formatValue (specs[(size_t) tvl::lfoParam (lfo, tvl::LfoParam::rate)], v.rate->load (std::memory_order_relaxed));

        const juce::Rectangle<int> box (8, 5, juce::jmax (getWidth() - 16, 0), juce::jmax (getHeight() - 10, 0));
        g.setFont (mono (9.5f));
        g.setColour (colours::dim.brighter (0.3f));
        g.drawText ("LFO " + juce::String (lfo + 1) + "  " + speed, box, juce::Justification::topLeft, true);

        if (isCustom())
        {
            g.setColour (colours::cyan.withAlpha ((juce::uint8) 0xCC));
            g.drawText ("CLICK: ADD  DRAG: MOVE  RIGHT-CLICK: DELETE  CIRCLES: CURVE", box, juce::Justification::bottomRight, true);
        }
        else
        {
            g.setColour (colours::magenta.withAlpha ((juce::uint8) 0xB2));
            g.drawText ("SET SHAPE TO CUSTOM TO DRAW  -  DRAG TO A KNOB TO MODULATE", box, juce::Justification::bottomRight, true);
        }
    }
}
