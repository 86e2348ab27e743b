/*
 * Carries a modulation drag from its first step to the drop. sourceDrag finds the overlay and
 * hands it each step; dragStep starts the drag when none is running, then follows the pointer, the
 * page tab and the knob beneath it. end writes the routing and finish resets the state. A
 * dragSource other than none is what marks a drag as running, so it is set first and cleared only
 * after the drop has used it.
 */
#include "ui/widgets/ModDragOverlay.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/Knob.h"
#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/ModSourceLook.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        constexpr int dragThresholdPixels = 4;
        constexpr int tabRestMs = 350;
        constexpr int tabRadioGroup = 1;
        constexpr float cableMargin = 120.0f;   // holds the cable's sag and the pointer's label

        /** A glowing end of the cable: a soft halo, a dot in colour and a white core. */
        void drawCableEnd (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour,
                           float haloRadius, float dotDiameter, float coreDiameter)
        {
            // The gradient is radial and reaches zero alpha at haloRadius, the edge of the ellipse
            // filled next, so the halo has no visible rim.
            g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x8C), centre,
                                                     colour.withAlpha ((juce::uint8) 0), centre.translated (haloRadius, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (2.0f * haloRadius, 2.0f * haloRadius).withCentre (centre));
            g.setColour (colour);
            g.fillEllipse (juce::Rectangle<float> (dotDiameter, dotDiameter).withCentre (centre));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
            g.fillEllipse (juce::Rectangle<float> (coreDiameter, coreDiameter).withCentre (centre));
        }
    }

    ModDragOverlay::ModDragOverlay()
    {
        // Also keeps the overlay out of getComponentAt, so that componentAt finds the knob or tab
        // below instead of the overlay on top.
        setInterceptsMouseClicks (false, false);
    }

    ModDragOverlay::~ModDragOverlay()
    {
        stopTimer();
    }

    ModDragOverlay* ModDragOverlay::findFor (juce::Component& source)
    {
        // Only direct children are tested at each level, so an overlay nested deeper inside a
        // sibling is not found.
        for (auto* c = &source; c != nullptr; c = c->getParentComponent())
            for (auto* child : c->getChildren())
                if (auto* overlay = dynamic_cast<ModDragOverlay*> (child))
                    return overlay;
        return nullptr;
    }

    void ModDragOverlay::sourceDrag (juce::Component& from, tvl::ModSource sourceId, const juce::MouseEvent& e)
    {
        if (e.getDistanceFromDragStart() < dragThresholdPixels)
            return;

        if (auto* overlay = findFor (from))
            overlay->dragStep (from, sourceId, e);
    }

    juce::Component* ModDragOverlay::componentAt (juce::Point<float> position) const
    {
        // The position is in the overlay's coordinates and reaches the parent unconverted, which
        // holds only while the overlay's origin is the parent's origin.
        auto* view = getParentComponent();
        return view == nullptr ? nullptr : view->getComponentAt (position.roundToInt());
    }

    juce::Button* ModDragOverlay::tabAt (juce::Point<float> position) const
    {
        // The hit may be a child inside the button, so the search climbs from the deepest
        // component and stops before the main view.
        for (auto* c = componentAt (position); c != nullptr && c != getParentComponent(); c = c->getParentComponent())
            if (auto* button = dynamic_cast<juce::Button*> (c); button != nullptr && button->getRadioGroupId() == tabRadioGroup)
                return button;
        return nullptr;
    }

    Knob* ModDragOverlay::knobAt (juce::Point<float> position) const
    {
        for (auto* c = componentAt (position); c != nullptr && c != getParentComponent(); c = c->getParentComponent())
            if (auto* knob = dynamic_cast<Knob*> (c))
                return knob;
        return nullptr;
    }

    void ModDragOverlay::dragStep (juce::Component& from, tvl::ModSource sourceId, const juce::MouseEvent& e)
    {
        // Source and start point are fixed by the first step; later steps move only the pointer's
        // end. The cable starts at the source's centre: a 40 by 20 component gives (20, 10),
        // converted to overlay coordinates.
        if (! isDragging())
        {
            dragSource = sourceId;
            dragStart = getLocalPoint (&from, juce::Point<int> (from.getWidth() / 2, from.getHeight() / 2)).toFloat();
            toFront (false);
        }

        dragPos = e.getEventRelativeTo (this).position;

        // The timer starts only when the tab changes, so small movements within one tab do not
        // restart its 350 ms.
        if (auto* tab = tabAt (dragPos); tab != hoveredTab)
        {
            hoveredTab = tab;
            if (tab != nullptr)
                startTimer (tabRestMs);
            else
                stopTimer();
        }

        auto* knob = knobAt (dragPos);
        // Having no knob counts as refused, which clears both the target and the full-matrix note.
        const auto check = knob == nullptr ? RouteCheck::refused
                                           : checkRoute (knob->getState(), dragSource, knob->getParamIndex());
        matrixFull = check == RouteCheck::matrixFull;
        // A duplicate still marks the knob, although addRoute will write nothing for it.
        setTarget (check == RouteCheck::freeSlot || check == RouteCheck::duplicate ? knob : nullptr);

        repaintCable (juce::Rectangle<float> (dragStart, dragPos).expanded (cableMargin));
    }

    // The mark is a flag on the knob itself, so the old target is cleared before the new one is
    // set; at most one knob is marked through here.
    void ModDragOverlay::setTarget (Knob* newTarget)
    {
        if (newTarget == target)
            return;

        if (target != nullptr)
        {
            target->dropTarget = false;
            target->repaint();
        }

        target = newTarget;

        if (target != nullptr)
        {
            target->dropTarget = true;
            target->repaint();
        }
    }

    void ModDragOverlay::repaintCable (juce::Rectangle<float> area)
    {
        // Covers the previous cable as well as the new one, or the old stroke would stay on
        // screen. A drag from (100, 100) to (300, 150) with the 120 margin spans x -20 to 420 and
        // y -20 to 270, then is clipped to the overlay.
        const auto dirty = cableArea.isEmpty() ? area : area.getUnion (cableArea);
        repaint (dirty.getSmallestIntegerContainer().getIntersection (getLocalBounds()));
        cableArea = area;
    }

    void ModDragOverlay::timerCallback()
    {
        // A juce::Timer repeats until stopped; this makes the rest on a tab a single shot.
        stopTimer();

        if (isDragging() && hoveredTab != nullptr && ! hoveredTab->getToggleState())
            hoveredTab->triggerClick();
    }

    void ModDragOverlay::end (const juce::MouseEvent& e)
    {
        if (! isDragging())
            return;

        // Taken from the release itself, as the last drag step may have been elsewhere. The knob
        // is looked up again for the same reason, not read from target.
        dragPos = e.getEventRelativeTo (this).position;

        if (auto* knob = knobAt (dragPos); knob != nullptr && acceptsSource (dragSource, knob->getParamIndex()))
        {
            knob->dropTarget = false;
            // A full matrix or a duplicate also gets this far; addRoute repeats the check and then
            // leaves the slots alone.
            addRoute (knob->getState(), dragSource, knob->getParamIndex());
            knob->refreshModulation (knob->getLiveDepth(), tvl::ModSource::none);
        }

        finish();
    }

    void ModDragOverlay::finish()
    {
        setTarget (nullptr);
        dragSource = tvl::ModSource::none;
        hoveredTab = nullptr;
        matrixFull = false;
        stopTimer();

        // By now dragSource is none, so this repaint makes paint return early and the cable
        // disappears. Emptying cableArea afterwards keeps the next drag from repainting this one's
        // area.
        if (! cableArea.isEmpty())
            repaint (cableArea.getSmallestIntegerContainer().getIntersection (getLocalBounds()));
        cableArea = {};
    }

    juce::String ModDragOverlay::getPointerLabel() const
    {
        if (matrixFull)
            return "Matrix full";

        const auto name = sourceLabel (dragSource);
        return target != nullptr ? "+ " + name : name;
    }

    void ModDragOverlay::paint (juce::Graphics& g)
    {
        if (! isDragging())
            return;

        const auto colour = familyColour (dragSource);
        // Both control points hang sag below their ends, so a level cable dips by three quarters
        // of it: 200 pixels gives a sag of 70 and a dip of 52.5.
        const auto sag = 0.15f * dragStart.getDistanceFrom (dragPos) + 40.0f;

        juce::Path cable;
        cable.startNewSubPath (dragStart);
        cable.cubicTo (dragStart.translated (0.0f, sag), dragPos.translated (0.0f, sag), dragPos);
        glowStroke (g, cable, colour, 2.2f, 1.1f);

        drawCableEnd (g, dragStart, colour, 14.0f, 7.0f, 3.5f);

        // Centred on the pointer, from 35 to 13 pixels above it, which just clears the 12 pixel
        // halo drawn there.
        const juce::Rectangle<float> tag (dragPos.x - 34.0f, dragPos.y - 35.0f, 68.0f, 22.0f);
        g.setColour (colours::bg.withAlpha ((juce::uint8) 0xE6));
        g.fillRoundedRectangle (tag, 11.0f);
        g.setColour (colour);
        g.drawRoundedRectangle (tag, 11.0f, 1.2f);
        g.setColour (juce::Colours::white);
        drawSpacedText (g, getPointerLabel(), tag, juce::Justification::centred, 9.5f, 0.12f, true);

        drawCableEnd (g, dragPos, colour, 12.0f, 6.0f, 3.0f);
    }
}
