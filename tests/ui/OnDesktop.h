#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

/**
    Puts window on the desktop and shows it, with the real pointer off it: the display's pointer
    rests where the last program left it (the screen's centre on a fresh one), and a window that
    opens under it gets the pointer's enter and move events and answers its position to every
    hover check, so a test would depend on the screen's size. The pointer goes to the screen's
    top-left corner and the window one pixel below and right of it, which holds on any screen.

    Every window of the editor tests opens here: while QUENVAR_WINDOWED_TESTS names a file, the
    running test's name is added to it, for the test command to run those tests again on a
    screen of another size.
*/
inline void showOnDesktop (juce::Component& window, int styleFlags = 0)
{
    const auto corner = juce::Desktop::getInstance().getDisplays().getTotalBounds (false).getTopLeft();
    juce::Desktop::setMousePosition (corner);

    if (window.getBounds().contains (corner))
        window.setTopLeftPosition (corner + juce::Point<int> (1, 1));

    window.addToDesktop (styleFlags);
    window.setVisible (true);
    EXPECT_FALSE (window.getScreenBounds().contains (juce::Desktop::getMousePosition())) << "the pointer rests on the window";

    if (const auto* list = std::getenv ("QUENVAR_WINDOWED_TESTS"))
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto line = std::string (test->test_suite_name()) + "." + test->name() + "\n";

        // Appended whole in one write: the suite's tests run in parallel processes.
        const auto file = ::open (list, O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE (file, 0) << "cannot note the window in " << list;
        EXPECT_EQ (::write (file, line.data(), line.size()), (ssize_t) line.size()) << "cannot note the window in " << list;
        ::close (file);
    }
}
