#pragma once

/** Makes the X server's error reports harmless, as the framework does for a standalone
    application: a bare test display has no window manager, so some atoms that a window sets
    do not exist there, and Xlib's default handler would end the test run. */
void tolerateXErrors();
