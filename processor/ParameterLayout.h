#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One framework parameter per entry of the parameter table, in table order, so a parameter's
    position in the tree is its parameter index. Float parameters convert through the table's
    own toNormalised and fromNormalised, so the tree's normalised values equal the table's.
    Message thread; allocates. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
