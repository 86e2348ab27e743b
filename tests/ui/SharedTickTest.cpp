#include "EditorFixture.h"

#include "ui/widgets/SharedTick.h"

#include <algorithm>
#include <memory>
#include <vector>

TEST (SharedTick, EveryIntervalRunsOnOneTimerThatLastsAsLongAsAnyTickDoes)
{
    const auto before = ui::SharedTick::numTicksOf (7);
    int a = 0, b = 0, c = 0;
    auto first = std::make_unique<ui::SharedTick> (7, [&] { ++a; });
    auto second = std::make_unique<ui::SharedTick> (7, [&] { ++b; });
    auto other = std::make_unique<ui::SharedTick> (70, [&] { ++c; });
    EXPECT_EQ (ui::SharedTick::numTimers(), 1);
    EXPECT_EQ (ui::SharedTick::numTicksOf (7), before + 2);

    // Waited for rather than timed: a loaded machine may run a test's timer late.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return a > 3 && b > 3 && c > 0; }));

    first.reset();
    const auto stopped = a, secondBefore = b;
    EXPECT_TRUE (pumpMessagesUntil ([&] { return b > secondBefore + 1; }));
    EXPECT_EQ (a, stopped);

    second.reset();
    EXPECT_EQ (ui::SharedTick::numTicksOf (7), before);
    other.reset();
    EXPECT_EQ (ui::SharedTick::numTimers(), 0) << "no component of this test owns a tick";
}

TEST (SharedTick, TicksOfDifferentIntervalsFireInTheWakesOfTheFastest)
{
    // The fastest tick numbers the wakes; it is made first, so it counts each wake before the
    // others run in it. Each slower tick must land on every n-th of those same wakes: had it a
    // timer of its own, it would fire between them or drift off that rhythm.
    int wake = 0;
    std::vector<int> at33, at50, at100;
    ui::SharedTick fastest (16, [&] { ++wake; });
    ui::SharedTick thirtyThree (33, [&] { at33.push_back (wake); });
    ui::SharedTick fifty (50, [&] { at50.push_back (wake); });
    ui::SharedTick hundred (100, [&] { at100.push_back (wake); });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return at100.size() >= 3; }));

    struct Case { int intervalMs; const std::vector<int>& wakes; int periods; };
    const Case cases[] = {
        { 33, at33, 2 },
        { 50, at50, 3 },
        { 100, at100, 6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.intervalMs);
        ASSERT_GE (c.wakes.size(), 2u);
        for (size_t i = 1; i < c.wakes.size(); ++i)
            EXPECT_EQ (c.wakes[i] - c.wakes[i - 1], c.periods);
    }

    // Every multiple of the slower periods falls on one wake with the faster ones.
    for (const auto w : at100)
    {
        EXPECT_NE (std::find (at33.begin(), at33.end(), w), at33.end());
        EXPECT_NE (std::find (at50.begin(), at50.end(), w), at50.end());
    }
}

TEST (SharedTick, TheTimerWakesOnlyAsOftenAsTheTicksNeedAndKeepsEachOnItsRhythm)
{
    int num33 = 0;
    std::vector<int> at100;   // the 33 ms tick's count at each call of the 100 ms one
    ui::SharedTick thirtyThree (33, [&] { ++num33; });
    ui::SharedTick hundred (100, [&] { at100.push_back (num33); });
    EXPECT_EQ (ui::SharedTick::getWakePeriodMs(), 32);

    {
        ui::SharedTick fastest (16, [] {});
        EXPECT_EQ (ui::SharedTick::getWakePeriodMs(), 16);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return at100.size() >= 2; }));
    }

    EXPECT_EQ (ui::SharedTick::getWakePeriodMs(), 32);
    const auto duringTheFastTick = at100.size();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return at100.size() >= duringTheFastTick + 3; }));

    // Before, during and after the fast tick, the 100 ms tick fires in every third wake of the
    // 33 ms one and in no other.
    ASSERT_GE (at100.size(), 4u);
    for (size_t i = 1; i < at100.size(); ++i)
        EXPECT_EQ (at100[i] - at100[i - 1], 3);
}

TEST (SharedTick, AnIntervalBecomesTheNearestWholeNumberOfBasePeriods)
{
    struct Case { int intervalMs, periods; };
    const Case cases[] = { { 1, 1 }, { 16, 1 }, { 23, 1 }, { 25, 2 }, { 33, 2 }, { 50, 3 }, { 100, 6 }, { 125, 8 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.intervalMs);
        EXPECT_EQ (ui::SharedTick::periodsFor (c.intervalMs), c.periods);
    }
}

TEST (SharedTick, ATickMayDestroyItselfOrAnotherFromItsCallback)
{
    std::unique_ptr<ui::SharedTick> killer, victim, survivor;
    int victimTicks = 0, survivorTicks = 0;

    // The first tick destroys the second and then itself; the third keeps running.
    killer = std::make_unique<ui::SharedTick> (9, [&] { victim.reset(); killer.reset(); });
    victim = std::make_unique<ui::SharedTick> (9, [&] { ++victimTicks; });
    survivor = std::make_unique<ui::SharedTick> (9, [&] { ++survivorTicks; });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return survivorTicks > 2; }));

    EXPECT_EQ (killer, nullptr);
    EXPECT_EQ (victim, nullptr);
    EXPECT_EQ (victimTicks, 0);

    // The last one destroying itself takes the shared timer with it.
    survivor = std::make_unique<ui::SharedTick> (109, [&] { survivor.reset(); });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return survivor == nullptr; }));
    EXPECT_EQ (ui::SharedTick::numTimers(), 0);
}

TEST (SharedTick, WithAWindowOnTheDesktopTheTicksFollowItsRefreshAndKeepGoingWhenItLeaves)
{
    int ticks = 0;
    ui::SharedTick tick (33, [&] { ++ticks; });

    // A window that takes no keys takes no focus either, from the other tests' windows on the display.
    juce::TopLevelWindow window ("follows", false);
    window.setBounds (0, 0, 200, 100);
    showOnDesktop (window, juce::ComponentPeer::windowIgnoresKeyPresses);

    // The first wake finds the window; from then on the clock's own timer only keeps watch.
    ASSERT_TRUE (pumpMessagesUntil ([] { return ui::SharedTick::isFollowingRefresh(); }));
    // The refreshes, every 10 ms here, wake the tick on its own rhythm of 32 ms. Ten ticks take
    // ten of those periods, or down to eight on a loaded machine: a wake late by less than a
    // period keeps the rhythm, so the next comes sooner. Woken by every refresh or every other,
    // they would take three or six.
    ticks = 0;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ticks == 1; })) << "the refreshes do not wake the ticks";
    const auto first = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ticks == 11; })) << "the refreshes do not wake the ticks";
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - first, 7 * 32) << "the ticks run faster than their interval";

    // The window goes without a word to its listeners; the watch notices and the timer takes over.
    window.removeFromDesktop();
    ticks = 0;
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ticks >= 10; })) << "the ticks stopped when the window they followed left";
    EXPECT_FALSE (ui::SharedTick::isFollowingRefresh());
}
