#pragma once

#include <juce_events/juce_events.h>

#include <csignal>
#include <functional>

/**
    Turns SIGINT (Ctrl+C in a terminal), SIGTERM (a logout, a shutdown, kill) and SIGHUP (the
    terminal that started the application closing) into a call on the message thread, so that
    they quit through the same path as the window's close button.

    The handler only writes a byte to a pipe and gives all three signals their default action
    back, both safe inside a signal handler; the message loop watches the pipe's other end and
    makes the call. So one signal asks for a quit and the next one ends the process, as it would
    have without the application, should the quit hang. One instance at a time. Message thread.
*/
class QuitSignals
{
public:
    /** Catches the three signals from now on: the first one taken calls onSignal from the
        message loop, and the next one has its default action. */
    explicit QuitSignals (std::function<void()> onSignal);

    /** Gives the three signals back their earlier handling. */
    ~QuitSignals();

private:
    /** Empties the pipe, then calls onSignal. */
    void handleSignals();

    int pipeEnds[2] { -1, -1 };   // read, write
    struct sigaction earlierInt {}, earlierTerm {}, earlierHangUp {};
    const std::function<void()> onSignal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuitSignals)
};
