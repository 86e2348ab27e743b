/*
 * Drives StateAutosave with changes to a real processor and counts the calls of its save callback.
 * Each change starts the delay afresh, and the save comes from the message loop, so the tests have
 * to pump messages for anything to happen. After a save they pump for one more delay, so that a
 * second, unwanted save would be counted.
 */
#include "MessagePump.h"
#include "ProcessorFixture.h"

#include "app/StateAutosave.h"

#include <functional>

namespace
{
    // Short, so the tests run quickly, yet long against the framework's timers, which may fire
    // early by the time their thread last slept (up to about 100 ms measured here).
    constexpr int delayMs = 300;

    // Takes the value in the parameter's own unit, such as a cutoff of 400; the framework's setter
    // wants it scaled to 0 to 1.
    void setPlain (TonvaleProcessor& processor, const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }
}

class StateAutosaveTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        autosave = std::make_unique<StateAutosave> (*processor, delayMs, [this] { ++saves; });
    }

    void TearDown() override
    {
        // The autosave was built on the processor, so it has to go before the base class takes the
        // processor down.
        autosave.reset();
        ProcessorFixture::TearDown();
    }

    int saves = 0;
    std::unique_ptr<StateAutosave> autosave;
};

TEST_F (StateAutosaveTest, EveryKindOfChangeToTheSoundSavesOnceAfterTheDelay)
{
    tvl::WavetableData table;
    table.frames.assign (1, std::vector<float> ((size_t) tvl::kFrameSize, 0.5f));
    // The twelve modules in reverse, each listed once, so the order remains a full permutation.
    int order[tvl::kNumFxModules] = { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };

    struct Case { const char* what; std::function<void()> change; };
    const Case cases[] = {
        { "a parameter", [&] { setPlain (*processor, "flt_cutoff", 400.0f); } },
        { "a drawn LFO shape", [&] { processor->setLfoPoints (3, { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } }); } },
        { "a user table", [&] { processor->setUserTable (1, table); } },
        { "the effect order", [&] { processor->setFxOrder (order); } },
        { "a preset saved under a new name", [&] { processor->presetChanged.sendChangeMessage(); } },
        { "a loaded preset", [&] { processor->loadStateJson (R"({"format":"tonvale-preset","name":"P"})"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        saves = 0;
        const auto start = juce::Time::getMillisecondCounter();

        c.change();

        ASSERT_TRUE (pumpMessagesUntil ([this] { return saves > 0; }, 5000));
        // Half the delay, 150 ms, leaves room for a timer that fires 100 ms early, yet still
        // catches a save made at once.
        EXPECT_GE (juce::Time::getMillisecondCounter() - start, (juce::uint32) delayMs / 2);
        pumpMessages (delayMs);
        EXPECT_EQ (saves, 1);
    }
}

TEST_F (StateAutosaveTest, ChangesInQuickSuccessionSaveOnceAfterTheLast)
{
    // A knob turned for three delays' time, a change every third of a delay.
    for (int step = 0; step < 9; ++step)
    {
        setPlain (*processor, "master", 0.1f + 0.05f * (float) step);
        pumpMessages (delayMs / 3);
    }

    // The nine changes took about 900 ms, three times the delay, so a delay that was not restarted
    // by each change would have saved by now.
    EXPECT_EQ (saves, 0);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return saves > 0; }, 5000));
    pumpMessages (delayMs);
    EXPECT_EQ (saves, 1);
}

TEST_F (StateAutosaveTest, NothingSavesWhileNothingChangesNorAfterItStops)
{
    pumpMessages (2 * delayMs);
    EXPECT_EQ (saves, 0);

    setPlain (*processor, "flt_cutoff", 400.0f);
    // A save is pending at this point and must be dropped, neither made by the destructor nor
    // fired later.
    autosave.reset();
    pumpMessages (2 * delayMs);
    EXPECT_EQ (saves, 0);
}
