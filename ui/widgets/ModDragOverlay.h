#pragma once

#include "engine/ModSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    class Knob;

    /**
        The modulation drag and drop layer, laid over the whole main view as its topmost child.
        It never takes a mouse click: every click passes to what lies beneath.

        A drag source (a chip, an LFO tab, an envelope display) calls sourceDrag from its
        mouseDrag, and end from its mouseUp on the overlay that findFor finds, when that overlay
        isDragging(); while the pointer is over a source chip, the chip sets the
        hover source. During a drag the overlay draws a cable from the source to the pointer,
        marks the knob that would take the drop, and clicks the page tab (a button of radio
        group 1) the pointer rests on for 350 ms. The drop writes the routing into the first free
        modulation slot. Message thread.
    */
    class ModDragOverlay : public juce::Component,
                           public juce::Timer
    {
    public:
        ModDragOverlay();
        ~ModDragOverlay() override;

        /** One step of a drag of source sourceId from component from (the source itself); starts
            a drag once the pointer is 4 or more pixels from where it went down. Does nothing when
            from has no overlay. */
        static void sourceDrag (juce::Component& from, tvl::ModSource sourceId, const juce::MouseEvent& e);

        /** The overlay among the children of source or of one of its parents, nearest first;
            null when there is none. */
        static ModDragOverlay* findFor (juce::Component& source);

        /** The drop at e's position: routes the dragged source to the knob there when it takes
            it, then ends the drag in every case. */
        void end (const juce::MouseEvent& e);

        /** The source being dragged; none while no drag is in progress. */
        tvl::ModSource getDragSource() const noexcept { return dragSource; }

        /** Whether a drag is in progress. */
        bool isDragging() const noexcept { return dragSource != tvl::ModSource::none; }

        /** The source of the chip under the mouse, none for none. */
        tvl::ModSource getHoverSource() const noexcept { return hoverSource; }

        /** Sets the source of the chip under the mouse, none for none. */
        void setHoverSource (tvl::ModSource sourceId) noexcept { hoverSource = sourceId; }

        /** The source whose knobs light up: the one being dragged, else the hovered chip's. */
        tvl::ModSource getHighlightSource() const noexcept { return isDragging() ? dragSource : hoverSource; }

        /** The knob that would take the drop now; null when none. */
        Knob* getTarget() const noexcept { return target; }

        /** The text shown above the pointer: the source's name, "+ " and the name over a knob
            that takes the drop, or a note that the matrix is full over a knob that would take it
            if a slot were free. */
        juce::String getPointerLabel() const;

        void paint (juce::Graphics&) override;

        /** The 350 ms rest on a page tab: clicks it unless it is already on. */
        void timerCallback() override;

    private:
        void dragStep (juce::Component& from, tvl::ModSource sourceId, const juce::MouseEvent& e);
        juce::Component* componentAt (juce::Point<float> position) const;
        juce::Button* tabAt (juce::Point<float> position) const;
        Knob* knobAt (juce::Point<float> position) const;
        void setTarget (Knob* newTarget);
        void repaintCable (juce::Rectangle<float> area);
        void finish();

        juce::Button* hoveredTab = nullptr;
        tvl::ModSource dragSource = tvl::ModSource::none;
        tvl::ModSource hoverSource = tvl::ModSource::none;
        juce::Point<float> dragStart, dragPos;
        juce::Rectangle<float> cableArea;
        Knob* target = nullptr;
        bool matrixFull = false;   // the knob under the pointer would take the drop but no slot is free

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModDragOverlay)
    };
}
