#pragma once

#include "engine/ModSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /**
        A pill that stands for one modulation source: dragged onto a knob it routes the source to
        the knob's parameter (through the ModDragOverlay above it); hovered, it lights the knobs
        the source already modulates. A plain click does nothing. Message thread.
    */
    class SourceChip : public juce::Component,
                       public juce::SettableTooltipClient
    {
    public:
        /** A chip for source sourceId captioned text. */
        SourceChip (tvl::ModSource sourceId, juce::String text);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** The source the chip stands for. */
        tvl::ModSource getSourceId() const noexcept { return id; }
        /** The caption. */
        const juce::String& getText() const noexcept { return text; }

    private:
        const tvl::ModSource id;
        const juce::String text;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceChip)
    };
}
