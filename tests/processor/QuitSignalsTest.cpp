#include "MessagePump.h"

#include "processor/app/QuitSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace
{
    std::atomic<int> earlierHandlerCalls { 0 };

    extern "C" void countSignal (int)
    {
        earlierHandlerCalls.fetch_add (1, std::memory_order_relaxed);
    }
}

TEST (QuitSignals, InterruptAndTerminateReachTheMessageThreadAndTheEarlierHandlingReturns)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    // Handlers of the test's own stand in for the default ones, which would end the test.
    auto* const defaultInt = std::signal (SIGINT, countSignal);
    auto* const defaultTerm = std::signal (SIGTERM, countSignal);

    {
        int calls = 0;
        QuitSignals quitSignals ([&calls] { ++calls; });

        for (const int signal : { SIGINT, SIGTERM })
        {
            SCOPED_TRACE (signal);
            calls = 0;

            // From another thread too, as the audio thread may be the one that takes it.
            std::raise (signal);
            std::thread ([signal] { std::raise (signal); }).join();

            EXPECT_TRUE (pumpMessagesUntil ([&calls] { return calls > 0; }, 2000));
            pumpMessages (50);
            EXPECT_GE (calls, 1);
            EXPECT_LE (calls, 2);
        }

        EXPECT_EQ (earlierHandlerCalls.load(), 0);
    }

    std::raise (SIGINT);
    std::raise (SIGTERM);
    EXPECT_EQ (earlierHandlerCalls.load(), 2);

    std::signal (SIGINT, defaultInt);
    std::signal (SIGTERM, defaultTerm);
}
