#pragma once

#include <cstddef>
#include <vector>

// How often a recording of one held tone starts and how often its phase breaks, which tells a note
// held once from one released and struck again: a re-struck voice restarts its oscillator, so its
// phase jumps, and its level may jump where the old voice's tail overlaps the new one.
struct NoteEvents
{
    int numOnsets = 0;        // rises of the level by a quarter or more, from silence or not
    int numPhaseBreaks = 0;   // jumps of the tone's phase while it sounds
};

// Fits a sine at pitchHz to each window of samples (256 samples, or two periods of a lower tone)
// and counts onsets and phase breaks between neighbouring windows; a pitch of 0 counts nothing.
// gaps lists the sample positions where the recording skipped server cycles (the recorder ran
// late): the tone jumps there by whole cycles and the cycle beside one may be garbled, so the
// windows within a cycle of a gap are left out.
NoteEvents findNoteEvents (const std::vector<float>& samples, double sampleRate, double pitchHz,
                           const std::vector<size_t>& gaps, size_t cycleFrames);
