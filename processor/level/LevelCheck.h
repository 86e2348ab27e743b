#pragma once

#include "processor/level/PresetLevel.h"

class TonvaleProcessor;

/** Plays notes through the processor as a MIDI keyboard would and measures the output as
    measurePassage does: the processor is prepared for 48 kHz and 256-sample blocks, which silences
    every voice and settles the master gain at the loaded preset's, then each note goes in at its
    exact sample at the audition's velocity 108, and 1 s of tail follows the last note's end.
    Not while the processor's audio runs elsewhere; allocates. */
PassageLevel measurePlayedLevel (TonvaleProcessor& processor, const std::vector<PhraseNote>& notes);

/** One preset's level as the levelling measures it and as the processor plays it. */
struct LevelCheck
{
    juce::String category;
    PresetLevel measured;   ///< by measurePresetLevel
    PresetLevel played;     ///< phrase and triad, each through a new processor that loaded the document

    /** level with each peak raised to the higher of the two ways': a peak bound found either way
        holds the level back. */
    PresetLevel withWorstPeaks (PresetLevel level) const;
};

/** Measures preset documents both ways, on numThreads workers; a text that is not a preset
    document gives a check with an empty category and floor levels. The processors are built and
    loaded on the calling thread, which must be the message thread. Allocates. */
std::vector<LevelCheck> checkPresetLevels (const juce::StringArray& presetTexts, int numThreads);
