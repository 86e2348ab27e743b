#pragma once

#include "ui/views/pages/FxReorder.h"
#include "ui/widgets/ShowingTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>

class TonvaleProcessor;

namespace ui
{
    /**
        The effect modules from top to bottom in processing order, each row with its number, an
        on light and its name. Dragging a row moves its module at once; the processor's order is
        rewritten whole on every step of the drag, and no undo step is recorded. Message thread.
    */
    class RackList : public juce::Component,
                     public juce::SettableTooltipClient
    {
    public:
        /** Shows and rewrites processor's effect order; watches it every 100 ms while showing. */
        explicit RackList (TonvaleProcessor& processor);

        /** Stops the watch and drops onHover. */
        ~RackList() override;

        /** Called with the module whose row the mouse is over, or -1 for none. */
        std::function<void (int)> onHover;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** Repaints when the order or an on switch changed since the last look: a card drag, a
            loaded state or a power switch reach the list this way. */
        void timerCallback();

    private:
        bool isOn (int module) const noexcept;
        void paintRow (juce::Graphics& g, int row, float y, float rowBodyH) const;

        TonvaleProcessor& processor;
        int dragRow = -1;
        int hoverRow = -1;
        float dragY = 0.0f;
        std::array<std::atomic<float>*, tvl::kNumFxModules> onSwitches {};   // by module
        FxOrder seenOrder {};
        std::array<bool, tvl::kNumFxModules> seenOn {};   // by module

        ShowingTick tick { *this, 100, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackList)
    };
}
