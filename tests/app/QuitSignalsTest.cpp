#include "MessagePump.h"

#include "app/QuitSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace
{
    constexpr int allQuitSignals[] = { SIGINT, SIGTERM, SIGHUP };

    std::atomic<int> earlierHandlerCalls { 0 };

    extern "C" void countSignal (int)
    {
        earlierHandlerCalls.fetch_add (1, std::memory_order_relaxed);
    }

    bool hasDefaultAction (int signal)
    {
        struct sigaction now {};
        sigaction (signal, nullptr, &now);
        return now.sa_handler == SIG_DFL;
    }
}

TEST (QuitSignals, EachQuitSignalReachesTheMessageThreadOnceThenAllThreeHaveTheirDefaultAction)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    // Handlers of the test's own stand in for the earlier handling, so that its return shows
    // and the default one never ends the test.
    for (const int signal : allQuitSignals)
        std::signal (signal, countSignal);

    for (const int signal : allQuitSignals)
    {
        SCOPED_TRACE (signal);
        earlierHandlerCalls = 0;

        {
            int calls = 0;
            QuitSignals quitSignals ([&calls] { ++calls; });

            // From another thread, as the audio thread may be the one that takes it.
            std::thread ([signal] { std::raise (signal); }).join();

            EXPECT_TRUE (pumpMessagesUntil ([&calls] { return calls > 0; }, 2000));
            pumpMessages (50);
            EXPECT_EQ (calls, 1);

            for (const int other : allQuitSignals)
                EXPECT_TRUE (hasDefaultAction (other)) << other;
        }

        EXPECT_EQ (earlierHandlerCalls.load(), 0);

        for (const int other : allQuitSignals)
            std::raise (other);

        EXPECT_EQ (earlierHandlerCalls.load(), 3);
    }

    for (const int signal : allQuitSignals)
        std::signal (signal, SIG_DFL);
}

TEST (QuitSignalsDeathTest, TheSignalAfterATakenOneEndsTheProcess)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    QuitSignals quitSignals ([] {});

    // The child takes the first signal and must be ended by the second, as a second Ctrl+C ends
    // a quit that hangs; were either caught twice, the child would exit normally.
    struct Case { int first, second; };
    const Case cases[] = { { SIGINT, SIGINT }, { SIGTERM, SIGHUP }, { SIGHUP, SIGTERM }, { SIGHUP, SIGINT } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.first << " then " << c.second);
        EXPECT_EXIT ({ std::raise (c.first); std::raise (c.second); std::_Exit (0); },
                     testing::KilledBySignal (c.second), "");
    }
}
