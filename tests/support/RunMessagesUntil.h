#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
    // The framework's own step of its Linux message loop (what runDispatchLoopUntil calls). The
    // modal loop itself is compiled out of the shared code that the tests link.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs the message loop until done() holds, for at most limitMilliseconds; whether it held.
    For what a timer or another thread brings about: a sanitized build on a loaded two-core
    machine may run a window's first paint and its timers seconds late, and the limit costs
    nothing while the condition comes true in time. */
inline bool pumpMessagesUntil (const std::function<bool()>& done, int limitMilliseconds = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMilliseconds;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}
