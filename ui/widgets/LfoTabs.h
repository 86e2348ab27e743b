#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
    /**
        The selector of one LFO on the modulation page, labelled "LFO " and its number. A click
        (a release within 3 pixels of the press) selects it; a longer drag routes the LFO onto a
        knob instead. Message thread.
    */
    class LfoTab : public juce::Component,
                   public juce::SettableTooltipClient
    {
    public:
        /** The tab of LFO lfoIndex (0..7). */
        explicit LfoTab (int lfoIndex);

        /** Marks the tab as the one of the LFO shown; repaints only when that changes. */
        void setSelected (bool isSelected);
        /** Whether the tab's LFO is the one shown. */
        bool isSelected() const noexcept { return selected; }
        /** The LFO the tab stands for, 0..7. */
        int getIndex() const noexcept { return index; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** Called with the tab's index when it is clicked. */
        std::function<void (int)> onSelect;

    private:
        const int index;
        bool selected = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoTab)
    };
}
