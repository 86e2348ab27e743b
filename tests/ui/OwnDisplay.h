#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/**
    A display of its own for a test that needs the keyboard focus. The editor suites share one
    display, whose focus any other test's window may take at any moment; a test that asserts on
    the focus starts with

        if (! onADisplayOfItsOwn())
            return runOnADisplayOfItsOwn();

    and so runs again, alone, in a process of its own on a fresh Xvfb display of the same size,
    where only its own windows exist. A failure there fails the test here, with that run's output.
*/

/** Whether this process is a test's run on a display of its own. */
bool onADisplayOfItsOwn();

/** Runs the current test in a new process on a new Xvfb display of this display's size, and
    fails it unless it ran there and passed. */
void runOnADisplayOfItsOwn();

/** Whether component holds the keyboard focus, and its window is the display's active one. */
::testing::AssertionResult holdsTheFocus (juce::Component& component);
