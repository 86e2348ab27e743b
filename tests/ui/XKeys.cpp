/*
 * Builds a key event by hand and sends it to a window over a display connection opened for that
 * one call.
 */
#include "XKeys.h"

// Kept apart from the framework's headers: Xlib defines macros that clash with its names.
#include <X11/Xlib.h>

void sendXKey (unsigned long window, char letter, bool isDown, unsigned long timeMs)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    XKeyEvent event {};
    event.type = isDown ? KeyPress : KeyRelease;
    event.display = display;
    event.window = (Window) window;
    event.root = DefaultRootWindow (display);
    event.time = (Time) timeMs;
    // Latin-1 keysyms equal their character codes, so a plain letter converts by a cast.
    event.keycode = XKeysymToKeycode (display, (KeySym) letter);
    event.same_screen = True;

    XSendEvent (display, (Window) window, True, isDown ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*> (&event));
    XSync (display, False);
    XCloseDisplay (display);
}
