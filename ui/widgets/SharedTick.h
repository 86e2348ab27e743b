#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace ui
{
    /**
        A periodic callback that shares one framework timer with every other tick of the same
        interval, so the timer thread wakes once a period for all the components that animate at
        that rate rather than once for each. Calls onTick every intervalMs while it exists; a
        tick may destroy any tick from its callback, itself included. Message thread.
    */
    class SharedTick
    {
    public:
        /** Starts calling onTick every intervalMs (above 0). */
        SharedTick (int intervalMs, std::function<void()> onTick);
        ~SharedTick();

        /** The number of framework timers that run shared ticks of intervalMs: 1 while any exists. */
        static int numTimersFor (int intervalMs);

    private:
        class Hub;

        Hub* hub;
        std::function<void()> onTick;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedTick)
    };
}
