#include "app/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    // The pipe's write end, for the handler; -1 while no instance is there. A lock-free atomic
    // is safe to read inside a signal handler.
    std::atomic<int> signalPipe { -1 };
    static_assert (std::atomic<int>::is_always_lock_free);

    void takeDefaultAction (int signal) noexcept
    {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset (&action.sa_mask);
        sigaction (signal, &action, nullptr);
    }

    extern "C" void writeToSignalPipe (int)
    {
        const int savedErrno = errno;
        const char byte = 1;

        // A quit that hangs can still be ended by the next signal, as without the application.
        for (const int signal : { SIGINT, SIGTERM, SIGHUP })
            takeDefaultAction (signal);

        // Non-blocking: when the pipe is full, a wake-up is already waiting.
        if (const int fd = signalPipe.load (std::memory_order_relaxed); fd >= 0)
            [[maybe_unused]] const auto written = ::write (fd, &byte, 1);

        errno = savedErrno;
    }

    void catchSignal (int signal, struct sigaction& earlier)
    {
        struct sigaction action {};
        action.sa_handler = writeToSignalPipe;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction (signal, &action, &earlier);
    }
}

QuitSignals::QuitSignals (std::function<void()> callback) : onSignal (std::move (callback))
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (signalPipe.load() < 0);

    if (::pipe2 (pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }

    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int) { handleSignals(); });
    signalPipe.store (pipeEnds[1], std::memory_order_relaxed);
    catchSignal (SIGINT, earlierInt);
    catchSignal (SIGTERM, earlierTerm);
    catchSignal (SIGHUP, earlierHangUp);
}

QuitSignals::~QuitSignals()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (pipeEnds[0] < 0)
        return;

    sigaction (SIGINT, &earlierInt, nullptr);
    sigaction (SIGTERM, &earlierTerm, nullptr);
    sigaction (SIGHUP, &earlierHangUp, nullptr);
    signalPipe.store (-1, std::memory_order_relaxed);
    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
}

void QuitSignals::handleSignals()
{
    // Emptied first, so that one call answers every signal that came meanwhile.
    char bytes[16];

    while (::read (pipeEnds[0], bytes, sizeof (bytes)) > 0)
    {
    }

    onSignal();
}
