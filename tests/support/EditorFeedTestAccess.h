#pragma once

#include "processor/EditorFeed.h"

#include <algorithm>

/** Stands in for the audio thread: writes what a block would publish, so a test or benchmark
    can show the editor chosen values. Call between blocks, never while one runs. */
struct EditorFeedTestAccess
{
    static void setPeakLeft (EditorFeed& feed, float peak) { feed.peakLeftValue.store (peak); }

    static void setPeakRight (EditorFeed& feed, float peak) { feed.peakRightValue.store (peak); }

    static void setLfoPhase (EditorFeed& feed, int lfo, float phase) { feed.lfoPhases[(size_t) lfo].store (phase); }

    static void setModValue (EditorFeed& feed, int paramIndex, float offset) { feed.modValues[(size_t) paramIndex].store (offset); }

    /** Stores the notes and, unchecked, the count, which may lie outside 0..8 as a torn read could. */
    static void setHeldNotes (EditorFeed& feed, const HeldNotes& held)
    {
        for (int i = 0; i < std::min (held.count, HeldNotes::kMaxNotes); ++i)
            feed.heldNoteValues[(size_t) i].store (held.notes[(size_t) i]);

        feed.heldNoteCount.store (held.count);
    }

    /** Writes count samples into the scope as both channels, as much as it has room for. */
    static void writeScope (EditorFeed& feed, const float* samples, int count) { feed.writeScope (samples, samples, count); }
};
