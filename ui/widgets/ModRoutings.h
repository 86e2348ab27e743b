#pragma once

#include "params/ParamBlocks.h"
#include "ui/widgets/ModSlots.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ui
{
    /**
        The modulation slots as a display's tick last read them, through each slot parameter's
        published plain value looked up once, so that a tick learns in one pass of relaxed loads
        whether any routing changed before it rebuilds anything. Message thread.
    */
    class ModRoutings
    {
    public:
        /** Looks up the slots' values in apvts; nothing is read until the first refresh. */
        explicit ModRoutings (juce::AudioProcessorValueTreeState& apvts);

        /** Reads every slot again; true on the first call and whenever a source, destination
            or amount differs from the last read. */
        bool refresh() noexcept;

        /** The summed amount of the routings (source not none) to parameter paramIndex as of the
            last refresh; count receives their number. 0 with a count of 0 for a parameter that is
            no modulation destination. */
        float amountFor (int paramIndex, int& count) const;

    private:
        ModSlotValues values;
        std::array<ModSlot, tvl::kNumModSlots> seen {};
        bool everRead = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModRoutings)
    };
}
