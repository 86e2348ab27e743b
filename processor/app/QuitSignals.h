#pragma once

#include <juce_events/juce_events.h>

#include <csignal>
#include <functional>

/**
    Turns SIGINT (Ctrl+C in a terminal) and SIGTERM (a logout, a shutdown, kill) into a call on
    the message thread, so that they quit through the same path as the window's close button.

    The handler only writes a byte to a pipe, which is safe inside a signal handler; the message
    loop watches the pipe's other end and makes the call. One instance at a time. Message thread.
*/
class QuitSignals
{
public:
    /** Catches both signals from now on; onSignal is called for them from the message loop. */
    explicit QuitSignals (std::function<void()> onSignal);

    /** Gives both signals back their earlier handling. */
    ~QuitSignals();

private:
    /** Empties the pipe, then calls onSignal. */
    void handleSignals();

    int pipeEnds[2] { -1, -1 };   // read, write
    struct sigaction earlierInt {}, earlierTerm {};
    const std::function<void()> onSignal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuitSignals)
};
