#pragma once

#include "processor/Audition.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The loudness and sample peak of one rendered passage. */
struct PassageLevel
{
    float loudnessDb = -120.0f;   ///< gated mean power of the full 50 ms windows, dB
    float peakDb = -120.0f;       ///< largest absolute sample of those windows, dBFS
};

/** How loud a sound plays at the master it was measured with. */
struct PresetLevel
{
    PassageLevel phrase;          ///< its category's audition phrase
    PassageLevel triad;           ///< the held triad of levelTriad()
    float masterDb = -6.0f;       ///< the master the engine held while both were rendered
};

/** Where the levelling puts a sound's loudness, by category (exact text): -19 dB for "FX",
    -18 dB for "Pad", -17 dB for every other text. */
float loudnessTargetDb (const juce::String& category);

/** No levelled sound's phrase or triad peaks above this, in dBFS. */
constexpr float kLevelPeakCeilingDb = -1.0f;

/** The range a levelled master is clamped to, in dB. */
constexpr float kLevelMinMasterDb = -24.0f, kLevelMaxMasterDb = 6.0f;

/** C major (60, 64, 67) held for 2 s: the chord a user is most likely to play first, and the
    one whose peak bounds the level besides the phrase's. */
std::vector<PhraseNote> levelTriad();

/** The samples rendered for notes at 48 kHz: until 1 s past the last note's end, truncated to
    a whole sample; 48000 for no notes. */
int passageLengthSamples (const std::vector<PhraseNote>& notes);

/** The length of one measured window, 50 ms at 48 kHz; a partial window at the end is not
    measured. */
constexpr int kLevelWindowSamples = 2400;

/** Measures two channels of numSamples samples: the full windows of 2400 samples from the start
    are kept; loudness is the mean power of the windows less than 20 dB below the loudest one,
    peak the largest absolute sample of the kept windows. Fewer than 2400 samples measure -120 dB
    for both. Any thread. */
PassageLevel measurePassage (const float* left, const float* right, int numSamples);

/** Renders a preset's audition phrase and the held triad, each on a new private engine at 48 kHz
    and 124 bpm in 256-sample blocks, notes at velocity 0.85 taking effect at the start of the
    block they fall in, each followed by 1 s of tail; params is a preset document's "params"
    (others at their defaults, choices by identifier). The values are set before the engine is
    prepared, so the master gain starts settled, as the processor plays it once the preset is in
    place. Any thread; allocates. */
PresetLevel measurePresetLevel (const juce::var& params, const juce::String& category);

/** The change of master, in dB, that levels a sound: the least of
        target - phrase loudness          (the category's loudness),
        -1 dB - phrase peak               (the phrase must not clip),
        -1 dB - triad peak                (nor a held chord: phrases of single notes left
                                           chords of pluck and bass sounds clipping by up to 9 dB).
    The master gain comes after the whole rack, so loudness and peaks move with the master dB for
    dB and one measurement suffices. */
float levelCorrectionDb (const PresetLevel& level, const juce::String& category);

/** The levelled master: the master measured with plus the correction, clamped to -24..+6 dB. */
float levelledMasterDb (const PresetLevel& level, const juce::String& category);

/** How a measured sound stands against the levelling rule. */
enum class LevelFit
{
    onTarget,     ///< loudness within the tolerance of its category's target, no peak above the ceiling
                  ///< (0.01 dB of float rounding allowed)
    heldByPeak,   ///< quieter than that, with its phrase or triad peak within the tolerance of the ceiling
    outOfRule     ///< a peak above the ceiling, or too loud or too quiet with no peak bound to blame
};

/** Judges a measured sound against the rule, with toleranceDb for the loudness and for how near
    the ceiling a peak must be to count as the bound that holds it back. */
LevelFit levelFitOf (const PresetLevel& level, const juce::String& category, float toleranceDb);
