#pragma once

#include "params/ParamSpec.h"
#include "processor/PluginProcessor.h"

/** The tree's parameter object at a parameter index. */
inline juce::RangedAudioParameter& parameterAt (TonvaleProcessor& processor, int index)
{
    return *processor.apvts.getParameter (tvl::paramSpecs()[(size_t) index].id);
}

/** The tree's raw plain value at a parameter index, as the audio thread reads it. */
inline float rawValueAt (TonvaleProcessor& processor, int index)
{
    return processor.apvts.getRawParameterValue (tvl::paramSpecs()[(size_t) index].id)->load();
}
