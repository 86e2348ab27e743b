#pragma once

/** Sends the press (isDown) or the release of letter's key to an X window, stamped with the
    server time timeMs, as the X server delivers a keyboard's: the window's owner reads it like
    any key event. Returns once the server has passed it on. */
void sendXKey (unsigned long window, char letter, bool isDown, unsigned long timeMs);

/** Whether the framework's own connection to the display has X repeat a held key with presses
    alone, without the release before each. */
bool frameworkDisplayRepeatsKeysAsPressesOnly();
