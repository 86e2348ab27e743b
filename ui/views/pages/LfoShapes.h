#pragma once

#include "processor/PluginProcessor.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The custom LFO shapes the modulation page's shape buttons load. Pure. */
namespace ui::lfoshapes
{
    /** A named shape of the shape buttons. */
    struct StoredShape
    {
        juce::String name;
        std::vector<TonvaleProcessor::LfoPoint> points;
    };

    /** "Ramp", "Decay", "Tri", "Pump", "Steps", in button order. */
    const std::vector<StoredShape>& storedShapes();

    /** A random shape of 5 to 10 points evenly spaced from x 0 to 1, with y in -1..1 and curve in
        -0.6..0.6, drawn from random in this order: the count, then y and curve of each point. */
    std::vector<TonvaleProcessor::LfoPoint> randomShape (juce::Random& random);
}
