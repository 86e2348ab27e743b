#pragma once

/** Whether the X display's input focus rests in a window, and one other than ours: another
    program's. False while it rests on the root window, follows the pointer or is nowhere. */
bool anotherWindowHoldsTheInputFocus (unsigned long ours);
