#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/**
    A named pipe at path for the scope, watched: every 50 ms the watchdog opens the pipe's
    writing end without waiting, which succeeds only while someone has it open for reading. It
    closes it at once, so a reader stuck in open() is let go and sees an empty pipe, and the pipe
    counts as opened. A test that must never open the pipe cannot hang the suite.
*/
class ScopedFifo
{
public:
    explicit ScopedFifo (const juce::File& path)
        : fifo (path),
          created (::mkfifo (path.getFullPathName().toRawUTF8(), 0600) == 0),
          watchdog ([this] { watch(); })
    {
    }

    ~ScopedFifo()
    {
        stop = true;
        watchdog.join();
    }

    /** False when the pipe could not be made. */
    bool wasCreated() const noexcept { return created; }

    /** True once anything has been seen holding the pipe open for reading. */
    bool wasOpened() const noexcept { return opened; }

private:
    void watch()
    {
        while (! stop)
        {
            const int writer = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

            if (writer >= 0)
            {
                // The pipe may have been moved aside and a file written in its place.
                struct stat info {};

                if (::fstat (writer, &info) == 0 && S_ISFIFO (info.st_mode))
                    opened = true;

                ::close (writer);
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
    }

    const juce::File fifo;
    const bool created;
    std::atomic<bool> stop { false }, opened { false };
    std::thread watchdog;
};
