#pragma once

#include "engine/Engine.h"

#include <juce_events/juce_events.h>

/**
    Frees the engine's replaced user tables once a second. A replacement frees those whose render
    has ended, but the last one replaced would otherwise hold its memory (up to about 23 MB)
    until the next. Message thread.
*/
class RetiredTableRelease : private juce::Timer
{
public:
    /** Starts releasing for engine, which must outlive this. Message thread. */
    explicit RetiredTableRelease (tvl::Engine& engineToServe) : engine (engineToServe) { startTimer (kIntervalMs); }

    ~RetiredTableRelease() override { stopTimer(); }

private:
    static constexpr int kIntervalMs = 1000;

    void timerCallback() override { engine.releaseRetiredTables(); }

    tvl::Engine& engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RetiredTableRelease)
};
