#include "XFocus.h"

// Kept apart from the framework's headers: Xlib defines macros that clash with its names.
#include <X11/Xlib.h>

bool anotherWindowHoldsTheInputFocus (unsigned long ours)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    Window focused = None;
    int revertTo = 0;
    XGetInputFocus (display, &focused, &revertTo);
    const bool another = focused != None && focused != PointerRoot && focused != DefaultRootWindow (display) && focused != (Window) ours;
    XCloseDisplay (display);
    return another;
}
