/*
 * Reads modulation slots in two ways: readModSlot goes through the parameter objects on each call,
 * while ModSlotValues keeps pointers to the published values and only loads them.
 */
#include "ui/widgets/ModSlots.h"

#include "ui/widgets/ParamEdit.h"
#include "ui/widgets/ParamId.h"

namespace ui
{
    ModSlot readModSlot (juce::AudioProcessorValueTreeState& apvts, int slot)
    {
        const auto plain = [&] (int member) { return plainValueOf (parameterAt (apvts, tvl::modSlotParam (slot, member))); };
        return { plain (tvl::ModSlotParam::src), plain (tvl::ModSlotParam::dst), plain (tvl::ModSlotParam::amt) };
    }

    ModSlotValues::ModSlotValues (juce::AudioProcessorValueTreeState& apvts)
    {
        const auto valueOf = [&apvts] (int slot, int member)
        {
            // read dereferences these pointers without a check, so every slot parameter must exist
            // in the tree; the assertion tests that in debug builds.
            auto* found = apvts.getRawParameterValue (paramIdOf (tvl::modSlotParam (slot, member)));
            jassert (found != nullptr);
            return found;
        };

        for (int k = 0; k < tvl::kNumModSlots; ++k)
            values[(size_t) k] = { valueOf (k, tvl::ModSlotParam::src),
                                   valueOf (k, tvl::ModSlotParam::dst),
                                   valueOf (k, tvl::ModSlotParam::amt) };
    }

    ModSlot ModSlotValues::read (int slot) const noexcept
    {
        constexpr auto relaxed = std::memory_order_relaxed;
        const auto& v = values[(size_t) slot];
        // Each load is atomic, but the three are no joint snapshot: a write in between can give a
        // mix of old and new.
        return { v.source->load (relaxed), v.destination->load (relaxed), v.amount->load (relaxed) };
    }
}
