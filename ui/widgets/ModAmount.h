#pragma once

#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/ModSlots.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace ui
{
    /** The summed amount of every routing whose destination is parameter paramIndex (a slot
        counts when its source is not none); count receives their number. 0 with a count of 0 for
        a parameter that is no modulation destination. Reads the slots by position, no lookup by
        name, so a display may call it from its timer. Message thread. */
    float modAmountFor (juce::AudioProcessorValueTreeState& apvts, int paramIndex, int& count);

    /** modAmountFor over slots read by slotAt (int slot), which gives a slot's ModSlot; for
        callers that keep their own copy of the slots. */
    template <typename SlotAt>
    float sumRoutesTo (int paramIndex, int& count, SlotAt&& slotAt)
    {
        count = 0;
        float sum = 0.0f;

        forEachRouteTo (destinationPosition (paramIndex), slotAt, [&] (int, const ModSlot& slot)
        {
            sum += slot.amount;
            ++count;
        });

        return sum;
    }
}
