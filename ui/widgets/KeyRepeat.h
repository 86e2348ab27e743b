#pragma once

namespace ui
{
    /**
        Asks the display to repeat a held key with presses alone. X repeats a held key as a
        release and a press stamped alike, and the framework takes a pair split across two reads
        of the connection for a real release and press: a message thread stalled between the two
        would end the note before the press could take it back. X's keyboard extension repeats
        without the releases for a connection that asks; where the server cannot, the hold-back
        of HeldKeyNotes stays the only guard.

        Message thread; the setting holds for the framework's whole connection to the display.
    */
    void repeatHeldKeysAsPressesOnly();
}
