#include "ui/widgets/ModRoutings.h"

#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/ParamId.h"

namespace ui
{
    ModRoutings::ModRoutings (juce::AudioProcessorValueTreeState& apvts)
    {
        const auto valueOf = [&apvts] (int slot, int member)
        {
            auto* found = apvts.getRawParameterValue (paramIdOf (slotParamIndex (slot, member)));
            jassert (found != nullptr);
            return found;
        };

        for (int k = 0; k < tvl::kNumModSlots; ++k)
            values[(size_t) k] = { valueOf (k, tvl::ModSlotParam::src),
                                   valueOf (k, tvl::ModSlotParam::dst),
                                   valueOf (k, tvl::ModSlotParam::amt) };
    }

    bool ModRoutings::refresh() noexcept
    {
        constexpr auto relaxed = std::memory_order_relaxed;
        bool changed = ! everRead;
        everRead = true;

        for (size_t k = 0; k < values.size(); ++k)
        {
            const Slot now { values[k].source->load (relaxed), values[k].destination->load (relaxed), values[k].amount->load (relaxed) };

            // A value that is not a number never equals itself, so it reads as a change.
            changed = changed || ! (now == seen[k]);
            seen[k] = now;
        }

        return changed;
    }

    float ModRoutings::amountFor (int paramIndex, int& count) const
    {
        count = 0;
        const auto destination = destinationPosition (paramIndex);
        if (destination == 0)
            return 0.0f;

        float sum = 0.0f;
        for (const auto& slot : seen)
        {
            if ((int) slot.source > 0 && (int) slot.destination == destination)
            {
                sum += slot.amount;
                ++count;
            }
        }

        return sum;
    }
}
