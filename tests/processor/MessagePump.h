#pragma once

#include "tests/support/RunMessagesUntil.h"

/** Runs the message loop for milliseconds: timers, asynchronous calls and file descriptors. */
inline void pumpMessages (int milliseconds)
{
    pumpMessagesUntil ([] { return false; }, milliseconds);
}
