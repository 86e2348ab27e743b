#include "ui/widgets/ModRoutings.h"

#include "ui/widgets/ModAmount.h"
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
        return sumRoutesTo (paramIndex, count, [this] (int slot, int member)
        {
            const auto& values = seen[(size_t) slot];
            return member == tvl::ModSlotParam::src ? values.source
                 : member == tvl::ModSlotParam::dst ? values.destination
                                                    : values.amount;
        });
    }
}
