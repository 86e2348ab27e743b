#include "EditorFixture.h"
#include "RepaintCounter.h"

#include "engine/ModSource.h"
#include "params/ParamBlocks.h"
#include "ui/widgets/ModRoutes.h"

#include <set>

namespace
{
    // Intervals only a page's own ticks use: the mod page's and the rack list's 100 ms, the
    // chord view's 50 ms and the arpeggiator page's 125 ms.
    const std::set<int> pageIntervals { 50, 100, 125 };

    std::set<int> runningPageIntervals()
    {
        std::set<int> running;
        for (const auto interval : pageIntervals)
            if (ui::SharedTick::numTicksOf (interval) > 0)
                running.insert (interval);
        return running;
    }
}

class IdleEditorTest : public EditorFixture
{
protected:
    void showTab (int page)
    {
        auto& view = mainView();
        for (auto* child : view.getChildren())
            if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getRadioGroupId() == 1
                                                                       && tab->getButtonText() == captions[page])
                tab->setToggleState (true, juce::sendNotificationSync);
        ASSERT_EQ (view.getVisiblePage(), page);
    }

    const char* captions[5] = { "Osc", "Mod", "FX", "Arp", "Matrix" };
};

TEST_F (IdleEditorTest, OnlyTheShownPagesTicksRun)
{
    openEditorOnDesktop();

    struct Case { int page; std::set<int> running; };
    const Case cases[] = {
        { 1, { 100 } },
        { 2, { 100 } },
        { 3, { 50, 125 } },
        { 4, {} },
        { 0, {} },
    };

    EXPECT_EQ (runningPageIntervals(), std::set<int> {});

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        showTab (c.page);
        EXPECT_EQ (runningPageIntervals(), c.running);
    }

    // The wavetable editor covers the oscillator page, whose displays stop with it: the main
    // view's, the header's, the visualizer's grid and the arpeggiator trail's watch are left.
    const auto withPage = ui::SharedTick::numTicksOf (33);
    mainView().openTableEditor (0);
    EXPECT_EQ (ui::SharedTick::numTicksOf (33), 4);
    EXPECT_GT (withPage, 4);
    mainView().closeTableEditor();
    EXPECT_EQ (ui::SharedTick::numTicksOf (33), withPage);

    closeEditor();
    EXPECT_EQ (ui::SharedTick::numTimers(), 0);
}

TEST_F (IdleEditorTest, InSilenceOnTheOscillatorPageTheTimerWakesEveryThirtyTwoMilliseconds)
{
    openEditorOnDesktop();

    // The visualizer's 16 ms tick runs until it has seen silence, then sleeps.
    EXPECT_TRUE (pumpMessagesUntil ([] { return ui::SharedTick::getWakePeriodMs() == 32; }));
    ASSERT_TRUE (waitForTicks (33, 3));
    EXPECT_EQ (ui::SharedTick::getWakePeriodMs(), 32);
}

TEST_F (IdleEditorTest, AnIdleTickOfTheMainViewRepaintsNothing)
{
    openEditorOnDesktop();
    auto& view = mainView();
    view.timerCallback();   // takes the state as it stands

    auto& repaints = RepaintCounter::install (view);

    for (int tick = 0; tick < 5; ++tick)
        view.timerCallback();

    EXPECT_EQ (repaints.count, 0);
}

TEST_F (IdleEditorTest, ARoutingChangedBetweenTicksReachesTheKnobs)
{
    openEditorOnDesktop();
    auto& view = mainView();
    view.timerCallback();

    const auto cutoff = tvl::kFilterBase + tvl::FilterParam::cutoff;
    const auto knob = std::find_if (view.getAllKnobs().begin(), view.getAllKnobs().end(),
                                    [&] (const ui::Knob* k) { return k->getParamIndex() == cutoff; });
    ASSERT_NE (knob, view.getAllKnobs().end());
    ASSERT_TRUE ((*knob)->getMods().empty());

    // A slot is written the way a preset load or the matrix writes it: the tick alone notices.
    setPlain (*processor, "mod7_src", (float) tvl::ModSource::lfo2);
    setPlain (*processor, "mod7_dst", (float) ui::destinationPosition (cutoff));
    setPlain (*processor, "mod7_amt", 0.25f);
    view.timerCallback();

    ASSERT_EQ ((*knob)->getMods().size(), 1u);
    EXPECT_EQ ((*knob)->getMods()[0].slot, 6);
    EXPECT_EQ ((*knob)->getMods()[0].amount, 0.25f);

    // The amount alone changing reaches it too.
    setPlain (*processor, "mod7_amt", -0.5f);
    view.timerCallback();
    EXPECT_EQ ((*knob)->getMods()[0].amount, -0.5f);
}
