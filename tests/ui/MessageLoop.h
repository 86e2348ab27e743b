#pragma once

#include "ui/widgets/SharedTick.h"

#include "tests/support/RunMessagesUntil.h"

/** Runs every message already posted (asynchronous calls, change messages, window events) and
    any that those post in turn, until a look finds none waiting; it waits for no timer. Stops
    after limitMilliseconds all the same: on a slow build a window's refresh timer may post
    faster than its messages run. */
inline void dispatchPendingMessages (int limitMilliseconds = 1000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMilliseconds;

    while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < end)
    {
    }
}

/** Runs the message loop until every shared tick of intervalMs that exists now has run count
    more times, which proves that those ticks have seen whatever came before the call; whether
    they did in time. Shared ticks of one interval fire in the same wake in the order they were
    made, so a tick made here runs after them; it has the interval of the ticks it waits for, so
    the shared timer wakes as it would without it. */
inline bool waitForTicks (int intervalMs, int count = 1)
{
    int ticks = 0;
    const ui::SharedTick witness (intervalMs, [&ticks] { ++ticks; });
    return pumpMessagesUntil ([&ticks, count] { return ticks >= count; });
}
