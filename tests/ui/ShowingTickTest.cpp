/*
 * Follows a ShowingTick while its component is put in a window, hidden and shown at each level,
 * and finally removed from its parent. isRunning must match what is on screen, and SharedTick's
 * count shows whether the tick is really registered.
 */
#include "EditorFixture.h"

#include "ui/widgets/ShowingTick.h"

TEST (ShowingTick, RunsOnlyWhileItsComponentAndEveryParentShow)
{
    constexpr int interval = 11;   // used by no component, so no other tick shares it
    juce::Component window, page, display;
    page.addAndMakeVisible (display);
    int ticks = 0;
    // Declared last, so it is destroyed before the component and the counter it refers to.
    ui::ShowingTick tick (display, interval, [&] { ++ticks; });

    // Not on screen yet: visible, but without a window.
    window.addAndMakeVisible (page);
    EXPECT_FALSE (tick.isRunning());

    window.setBounds (0, 0, 100, 100);
    showOnDesktop (window);
    EXPECT_TRUE (tick.isRunning());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ticks > 2; }));

    struct Step { const char* what; juce::Component& component; bool visible; bool running; };
    // The steps run in order, each hidden component being shown again before the next is tried.
    const Step steps[] = {
        { "page hidden",      page,    false, false },
        { "page shown",       page,    true,  true  },
        { "display hidden",   display, false, false },
        { "display shown",    display, true,  true  },
        { "window hidden",    window,  false, false },
        { "window shown",     window,  true,  true  },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.component.setVisible (step.visible);
        EXPECT_EQ (tick.isRunning(), step.running);
        EXPECT_EQ (ui::SharedTick::numTicksOf (interval), step.running ? 1 : 0);
    }

    // The display's own visible flag stays set; losing its parent is enough to stop the tick.
    page.removeChildComponent (&display);
    EXPECT_FALSE (tick.isRunning());
    window.removeFromDesktop();
}
