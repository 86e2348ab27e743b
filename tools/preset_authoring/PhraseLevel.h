#pragma once

#include "processor/Audition.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The loudness and peak of a sound playing its audition phrase, measured as the generate flow
    measures them. */
struct PhraseLevel
{
    float loudnessDb = -120.0f;   ///< gated mean power of 50 ms windows, dB
    float peakDb = -120.0f;       ///< largest absolute sample of the measured windows, dB
};

/** Renders the phrase on a fresh engine at 48 kHz and 124 bpm, in 256-sample blocks, with the
    parameters of a preset document's "params" (others at their defaults), and measures it.
    Message thread; allocates. */
PhraseLevel measurePhraseLevel (const juce::var& params, const std::vector<PhraseNote>& phrase);
