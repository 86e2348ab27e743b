#pragma once

#include "ui/widgets/SharedTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace ui
{
    /**
        A shared tick that runs only while its component is showing: it starts when the component
        and all its parents become visible on screen and stops when any of them is hidden or the
        window goes, so a hidden page or display costs no timer wake-up. Message thread.
    */
    class ShowingTick : private juce::ComponentMovementWatcher
    {
    public:
        /** Calls onTick every intervalMs (above 0) while owner is showing; owner outlives this. */
        ShowingTick (juce::Component& owner, int intervalMs, std::function<void()> onTick);

        /** Whether the tick runs now. */
        bool isRunning() const noexcept { return tick.has_value(); }

    private:
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override { follow(); }
        void componentVisibilityChanged() override { follow(); }
        void follow();

        juce::Component& owner;
        const int interval;
        std::function<void()> onTick;
        std::optional<SharedTick> tick;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShowingTick)
    };
}
