#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>

namespace ui
{
    /**
        A periodic callback driven, like every other shared tick, by one framework timer that
        counts base periods: a tick fires on every wake whose count is a multiple of its period
        in base periods, so ticks of any interval move in the same wake rather than each waking
        the timer thread and the message thread on its own drifting schedule, and the timer
        wakes no more often than the ticks need. Calls onTick every intervalMs, rounded to a
        whole number of base periods, while it exists; a tick may destroy any tick from its
        callback, itself included, and a tick made in a callback first fires on a later wake.
        Message thread.
    */
    class SharedTick
    {
    public:
        /** The shortest period of the one framework timer behind every shared tick. */
        static constexpr int basePeriodMs = 16;

        /** Starts calling onTick every periodsFor (intervalMs) base periods (intervalMs above 0). */
        SharedTick (int intervalMs, std::function<void()> onTick);
        ~SharedTick();

        /** The base periods between two calls of a tick of intervalMs: the nearest whole number, at least 1. */
        static constexpr int periodsFor (int intervalMs) noexcept
        {
            return std::max (1, (intervalMs + basePeriodMs / 2) / basePeriodMs);
        }

        /** The number of shared ticks of intervalMs that exist. */
        static int numTicksOf (int intervalMs);

        /** How often the shared timer wakes now: every base period times the largest whole
            number that divides the periods of all ticks; 0 while no tick exists. */
        static int getWakePeriodMs();

        /** Whether the ticks wake in a window's refresh callbacks rather than on their own timer. */
        static bool isFollowingRefresh();

        /** The number of framework timers that run shared ticks: 1 while any exists, else 0. */
        static int numTimers();

    private:
        class Clock;

        const int interval;
        const int periods;
        std::function<void()> onTick;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedTick)
    };
}
