#pragma once

#include "params/ParamSpec.h"

#include <juce_core/juce_core.h>

namespace ui
{
    /** The display text of a plain value of parameter spec in its own unit: "440 Hz",
        "12.00 kHz", "350 ms", "1.50 s", "-6.0 dB", "+7.00 st", "+25 ct", "50%", "+2", "On", a
        choice's label. A non-finite value reads as the parameter's default. */
    juce::String formatValue (const tvl::ParamSpec& spec, float value);

    /** fraction x 100 as a whole percentage with its sign: "+35%", "-50%", "0%". */
    juce::String signedPercent (double fraction);
}
