#pragma once

#include <array>
#include <bitset>
#include <optional>

namespace ui
{
    /**
        The notes the computer keys hold, each release held back for a moment before it ends its
        note. X's key auto-repeat sends a release and a press together for a held key, and the
        framework lets some of those pairs through as a real release and press; held back, the
        release is taken back by the press that follows it, so the note sounds on unbroken.

        Times are milliseconds on any one clock the caller keeps. Message thread.
    */
    class HeldKeyNotes
    {
    public:
        static constexpr int numNotes = 128;

        // X sends an auto-repeat's release and press together: the pairs the framework let
        // through reached the keyboard at most 0.54 ms apart (24 pairs under Xvfb, on a machine
        // loaded to 20 runnable threads). The hold-back is far longer, so that a pair split by a
        // stalled message thread (a paint of the whole editor) still joins up, and short enough
        // to go unheard: a released note sounds at most 30 ms longer, under its envelope's default
        // 50 ms release, and no player lets go of a key and strikes it again within 30 ms.
        static constexpr double holdBackMs = 30.0;

        /** The key of note went down: true when its note must start now, false when the note
            sounds already (a release waiting for its hold-back is taken back). */
        bool press (int note) noexcept;

        /** The key of note went up at nowMs: its note sounds on until takeDueReleases ends it.
            True when this began a release, false when the note was not held or already released. */
        bool release (int note, double nowMs) noexcept;

        /** The notes whose release has waited holdBackMs at nowMs; they are no longer held. */
        std::bitset<numNotes> takeDueReleases (double nowMs) noexcept;

        /** Every note still sounding, released or not; none is held afterwards. */
        std::bitset<numNotes> takeAll() noexcept;

        /** When the earliest waiting release falls due; nothing when no release waits. */
        std::optional<double> nextDueMs() const noexcept;

    private:
        std::bitset<numNotes> sounding, releasing;
        std::array<double, numNotes> releasedAtMs {};   // read only where releasing
    };
}
