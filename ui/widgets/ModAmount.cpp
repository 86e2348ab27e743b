/*
 * Sums a parameter's routings straight from the parameter tree, keeping no copy.
 */
#include "ui/widgets/ModAmount.h"

namespace ui
{
    float modAmountFor (juce::AudioProcessorValueTreeState& apvts, int paramIndex, int& count)
    {
        return sumRoutesTo (paramIndex, count, [&apvts] (int slot) { return readModSlot (apvts, slot); });
    }
}
