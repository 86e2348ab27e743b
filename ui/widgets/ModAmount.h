#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ui
{
    /** The summed amount of every routing whose destination is parameter paramIndex (a slot
        counts when its source is not none); count receives their number. 0 with a count of 0 for
        a parameter that is no modulation destination. Reads the slots by position, no lookup by
        name, so a display may call it from its timer. Message thread. */
    float modAmountFor (juce::AudioProcessorValueTreeState& apvts, int paramIndex, int& count);
}
