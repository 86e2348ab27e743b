#pragma once

#include <juce_core/juce_core.h>

/** The header of a preset: what the preset bar shows and a saved preset keeps. A plain value. */
struct PresetInfo
{
    juce::String name;
    juce::String genre;
    juce::String category;
    juce::StringArray macroNames;   ///< four names for macros 1 to 4; "" means unnamed
};
