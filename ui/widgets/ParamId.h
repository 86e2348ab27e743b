#pragma once

#include "params/ParamSpec.h"

#include <juce_core/juce_core.h>

namespace ui
{
    /** The parameter tree's identifier of parameter paramIndex (0..330). Allocates: look it up
        once, never in a paint or a tick. */
    inline juce::String paramIdOf (int paramIndex)
    {
        return juce::String::fromUTF8 (tvl::paramSpecs()[(size_t) paramIndex].id.c_str());
    }
}
