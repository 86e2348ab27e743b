#include "ui/widgets/ModAmount.h"

#include "ui/widgets/ParamEdit.h"

namespace ui
{
    float modAmountFor (juce::AudioProcessorValueTreeState& apvts, int paramIndex, int& count)
    {
        return sumRoutesTo (paramIndex, count, [&apvts] (int slot, int member)
        {
            return plainValueOf (parameterAt (apvts, slotParamIndex (slot, member)));
        });
    }
}
