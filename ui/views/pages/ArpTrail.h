#pragma once

#include <vector>

namespace ui
{
    /**
        The trail of the step view: the notes in the order they became the newest held note,
        oldest first, at most maxSteps. Fed one snapshot of the held notes per tick; a note that
        stays the newest over several ticks is recorded once, and a tick with nothing held lets
        the next note count again even when it repeats the last one. The trail is never cleared.
        Message thread; allocates only when built.
    */
    class ArpTrail
    {
    public:
        /** Steps the trail keeps; the oldest goes when another comes. */
        static constexpr int maxSteps = 32;

        ArpTrail();

        /** Takes one tick's held notes: heldCount of them (0 to 8) with newestNote the most
            recently started. Returns true when the trail changed. */
        bool observe (int heldCount, int newestNote);

        /** The recorded notes, oldest first. */
        const std::vector<int>& getNotes() const noexcept { return recentNotes; }

        /** The newest note of the last snapshot, -1 when nothing was held. */
        int getLastNewest() const noexcept { return lastNewest; }

    private:
        std::vector<int> recentNotes;
        int lastNewest = -1;
    };
}
