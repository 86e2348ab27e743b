#pragma once

#include "params/ParamBlocks.h"
#include "ui/widgets/ModRoutes.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace ui
{
    /** The summed amount of every routing whose destination is parameter paramIndex (a slot
        counts when its source is not none); count receives their number. 0 with a count of 0 for
        a parameter that is no modulation destination. Reads the slots by position, no lookup by
        name, so a display may call it from its timer. Message thread. */
    float modAmountFor (juce::AudioProcessorValueTreeState& apvts, int paramIndex, int& count);

    /** modAmountFor over slots read by slotAt (int slot, int member), which gives a member's
        plain value; for callers that keep their own copy of the slots. */
    template <typename SlotAt>
    float sumRoutesTo (int paramIndex, int& count, SlotAt&& slotAt)
    {
        count = 0;
        const auto destination = destinationPosition (paramIndex);
        if (destination == 0)
            return 0.0f;

        float sum = 0.0f;
        for (int k = 0; k < tvl::kNumModSlots; ++k)
        {
            if ((int) slotAt (k, tvl::ModSlotParam::src) > 0 && (int) slotAt (k, tvl::ModSlotParam::dst) == destination)
            {
                sum += slotAt (k, tvl::ModSlotParam::amt);
                ++count;
            }
        }

        return sum;
    }
}
