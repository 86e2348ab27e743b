/*
 * Records changes of the newest held note; lastNewest separates a note still held from a new one.
 */
#include "ui/views/pages/ArpTrail.h"

namespace ui
{
    ArpTrail::ArpTrail()
    {
        // Room for every step up front, so a tick never allocates.
        recentNotes.reserve (maxSteps + 1);
    }

    bool ArpTrail::observe (int heldCount, int newestNote)
    {
        if (heldCount <= 0)
        {
            lastNewest = -1;
            return false;
        }

        if (newestNote == lastNewest)
            return false;

        lastNewest = newestNote;
        recentNotes.push_back (newestNote);

        // The push comes first, so 33 notes exist briefly, within the reserved room.
        if ((int) recentNotes.size() > maxSteps)
            recentNotes.erase (recentNotes.begin());

        return true;
    }
}
