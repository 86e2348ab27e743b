#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** How editor code reads and writes parameters of the processor's tree itself, outside the
    attachments. Message thread. */
namespace ui
{
    /** Parameter paramIndex (0 to 330) of the tree, found by its position in the processor's
        table-ordered list, never by name. */
    juce::RangedAudioParameter& parameterAt (juce::AudioProcessorValueTreeState& apvts, int paramIndex);

    /** The plain value of a parameter, read from its own atomic value without a lookup. */
    float plainValueOf (const juce::RangedAudioParameter& parameter);

    /** Sets a parameter to plain (normalised by its own range) as one change gesture. */
    void writePlain (juce::RangedAudioParameter& parameter, float plain);

    /** Runs edit as an undo step of its own: what the tree still holds back is recorded into the
        step before, and edit's changes are recorded at once, so no tick can split them. */
    void asOneUndoStep (juce::AudioProcessorValueTreeState& apvts, const std::function<void()>& edit);
}
