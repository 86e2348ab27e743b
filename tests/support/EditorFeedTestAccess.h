#pragma once

#include "processor/EditorFeed.h"

/** Stands in for the audio thread: writes what a block would publish, so a test or benchmark
    can show the editor chosen values. Call between blocks, never while one runs. */
struct EditorFeedTestAccess
{
    static void setPeakLeft (EditorFeed& feed, float peak) { feed.peakLeftValue.store (peak); }

    static void setPeakRight (EditorFeed& feed, float peak) { feed.peakRightValue.store (peak); }

    static void setLfoPhase (EditorFeed& feed, int lfo, float phase) { feed.lfoPhases[(size_t) lfo].store (phase); }

    static void setModValue (EditorFeed& feed, int paramIndex, float offset) { feed.modValues[(size_t) paramIndex].store (offset); }

    /** Publishes held as a block does, its count clamped to 0..8 and its notes to 0..127. */
    static void setHeldNotes (EditorFeed& feed, const HeldNotes& held) { feed.publishHeldNotes (held); }

    /** Writes count samples into the scope as both channels, as much as it has room for. */
    static void writeScope (EditorFeed& feed, const float* samples, int count) { feed.writeScope (samples, samples, count); }
};
