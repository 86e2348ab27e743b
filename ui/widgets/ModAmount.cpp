#include "ui/widgets/ModAmount.h"

#include "params/ParamBlocks.h"
#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/ParamEdit.h"

namespace ui
{
    float modAmountFor (juce::AudioProcessorValueTreeState& apvts, int paramIndex, int& count)
    {
        count = 0;
        const auto destination = destinationPosition (paramIndex);
        if (destination == 0)
            return 0.0f;

        float sum = 0.0f;
        for (int k = 0; k < tvl::kNumModSlots; ++k)
        {
            const auto source = (int) plainValueOf (parameterAt (apvts, slotParamIndex (k, tvl::ModSlotParam::src)));
            const auto target = (int) plainValueOf (parameterAt (apvts, slotParamIndex (k, tvl::ModSlotParam::dst)));

            if (source > 0 && target == destination)
            {
                sum += plainValueOf (parameterAt (apvts, slotParamIndex (k, tvl::ModSlotParam::amt)));
                ++count;
            }
        }

        return sum;
    }
}
