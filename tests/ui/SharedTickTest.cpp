#include "EditorFixture.h"

#include "ui/widgets/SharedTick.h"

#include <memory>

TEST (SharedTick, TicksOfOneIntervalShareOneTimerThatLastsAsLongAsTheyDo)
{
    constexpr int interval = 7;   // used by no component, so no other tick shares it
    int a = 0, b = 0, c = 0;
    auto first = std::make_unique<ui::SharedTick> (interval, [&] { ++a; });
    auto second = std::make_unique<ui::SharedTick> (interval, [&] { ++b; });
    ui::SharedTick other (interval + 1, [&] { ++c; });
    EXPECT_EQ (ui::SharedTick::numTimersFor (interval), 1);

    pumpMessages (100);
    EXPECT_GT (a, 3);
    EXPECT_GT (b, 3);
    EXPECT_GT (c, 3);

    first.reset();
    const auto stopped = a;
    pumpMessages (50);
    EXPECT_EQ (a, stopped);
    EXPECT_GT (b, 5);

    second.reset();
    EXPECT_EQ (ui::SharedTick::numTimersFor (interval), 0);
    EXPECT_EQ (ui::SharedTick::numTimersFor (interval + 1), 1);
}

TEST (SharedTick, ATickMayDestroyItselfOrAnotherFromItsCallback)
{
    constexpr int interval = 9;
    std::unique_ptr<ui::SharedTick> killer, victim, survivor;
    int victimTicks = 0, survivorTicks = 0;

    // The first tick destroys the second and then itself; the third keeps running.
    killer = std::make_unique<ui::SharedTick> (interval, [&] { victim.reset(); killer.reset(); });
    victim = std::make_unique<ui::SharedTick> (interval, [&] { ++victimTicks; });
    survivor = std::make_unique<ui::SharedTick> (interval, [&] { ++survivorTicks; });
    pumpMessages (60);

    EXPECT_EQ (killer, nullptr);
    EXPECT_EQ (victim, nullptr);
    EXPECT_EQ (victimTicks, 0);
    EXPECT_GT (survivorTicks, 2);

    // The last one destroying itself takes the shared timer with it.
    survivor = std::make_unique<ui::SharedTick> (interval + 100, [&] { survivor.reset(); });
    pumpMessages (150);
    EXPECT_EQ (survivor, nullptr);
    EXPECT_EQ (ui::SharedTick::numTimersFor (interval + 100), 0);
}
