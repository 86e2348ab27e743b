/*
 * Tracks which notes sound and which of those are waiting out a held-back release. press and
 * release only set bits and stamp times; a note ends when the caller collects it through
 * takeDueReleases or takeAll, and nextDueMs tells when the next collection is worth making. A note
 * marked in releasing is marked in sounding too, and the methods keep that so.
 */
#include "ui/widgets/HeldKeyNotes.h"

namespace ui
{
    namespace
    {
        bool isNote (int note) noexcept
        {
            return note >= 0 && note < HeldKeyNotes::numNotes;
        }
    }

    bool HeldKeyNotes::press (int note) noexcept
    {
        if (! isNote (note))
            return false;

        const auto index = (size_t) note;
        // Cleared before the sounding test: a press at 10 ms after a release at 0 ms returns
        // false, and the note no longer falls due.
        releasing.reset (index);

        if (sounding[index])
            return false;

        sounding.set (index);
        return true;
    }

    bool HeldKeyNotes::release (int note, double nowMs) noexcept
    {
        if (! isNote (note))
            return false;

        const auto index = (size_t) note;

        // A repeated release must not restamp the time, or the note would end later.
        if (! sounding[index] || releasing[index])
            return false;

        releasing.set (index);
        releasedAtMs[index] = nowMs;
        return true;
    }

    std::bitset<HeldKeyNotes::numNotes> HeldKeyNotes::takeDueReleases (double nowMs) noexcept
    {
        std::bitset<numNotes> due;

        for (size_t note = 0; note < (size_t) numNotes; ++note)
            if (releasing[note] && nowMs - releasedAtMs[note] >= holdBackMs)
                due.set (note);

        sounding &= ~due;
        releasing &= ~due;
        return due;
    }

    std::bitset<HeldKeyNotes::numNotes> HeldKeyNotes::takeAll() noexcept
    {
        const auto all = sounding;
        sounding.reset();
        releasing.reset();
        return all;
    }

    std::optional<double> HeldKeyNotes::nextDueMs() const noexcept
    {
        std::optional<double> earliest;

        for (size_t note = 0; note < (size_t) numNotes; ++note)
            if (releasing[note] && (! earliest || releasedAtMs[note] < *earliest))
                earliest = releasedAtMs[note];

        if (earliest)
            *earliest += holdBackMs;

        return earliest;
    }
}
