#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One note of an audition phrase. */
struct PhraseNote
{
    int note = 60;         ///< MIDI note number
    double start = 0.0;    ///< seconds from the phrase's start
    double length = 0.0;   ///< duration in seconds
};

/** The audition phrase of a preset category, in playing order; the category is matched exactly
    (case-sensitive) and any text without a phrase of its own gets the default phrase. Never empty.
    Any thread; allocates. */
std::vector<PhraseNote> phraseFor (const juce::String& category);
