/*
 * Creates and destroys a shared tick as the watched component starts and stops showing.
 */
#include "ui/widgets/ShowingTick.h"

namespace ui
{
    ShowingTick::ShowingTick (juce::Component& c, int intervalMs, std::function<void()> callback)
        : juce::ComponentMovementWatcher (&c),
          owner (c),
          interval (intervalMs),
          onTick (std::move (callback))
    {
        // The watcher reports only changes, so a component already showing needs this first call.
        follow();
    }

    void ShowingTick::follow()
    {
        if (owner.isShowing() == tick.has_value())
            return;

        if (owner.isShowing())
            tick.emplace (interval, [this] { onTick(); });
        else
            tick.reset();
    }
}
