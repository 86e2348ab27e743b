#include "ui/widgets/ModRoutes.h"

#include "engine/Engine.h"
#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"
#include "ui/widgets/ParamEdit.h"

namespace ui
{
    int destinationPosition (int paramIndex)
    {
        const auto& destinations = tvl::modDestinations();
        for (size_t d = 1; d < destinations.size(); ++d)
            if (destinations[d] == paramIndex)
                return (int) d;
        return 0;
    }

    bool acceptsSource (int paramIndex, int source)
    {
        const bool isEffect = paramIndex >= tvl::kFxBase && paramIndex < tvl::kFxBase + tvl::kNumFxFields;
        return destinationPosition (paramIndex) > 0
            && (! isEffect || tvl::Engine::isGlobalSource ((tvl::ModSource) source));
    }

    int slotParamIndex (int slot, int member) noexcept
    {
        return tvl::kModSlotBase + slot * tvl::kModSlotStride + member;
    }

    RouteCheck checkRoute (juce::AudioProcessorValueTreeState& apvts, int source, int paramIndex, int* freeSlot)
    {
        if (! acceptsSource (paramIndex, source))
            return RouteCheck::refused;

        const auto destination = destinationPosition (paramIndex);
        int firstFree = -1;

        for (int k = 0; k < tvl::kNumModSlots; ++k)
        {
            const auto slotSource = (int) plainValueOf (parameterAt (apvts, slotParamIndex (k, tvl::ModSlotParam::src)));
            const auto slotDestination = (int) plainValueOf (parameterAt (apvts, slotParamIndex (k, tvl::ModSlotParam::dst)));

            if (slotSource == source && slotDestination == destination)
                return RouteCheck::duplicate;
            if (slotSource == 0 && firstFree < 0)
                firstFree = k;
        }

        if (firstFree < 0)
            return RouteCheck::matrixFull;

        if (freeSlot != nullptr)
            *freeSlot = firstFree;
        return RouteCheck::freeSlot;
    }

    RouteCheck addRoute (juce::AudioProcessorValueTreeState& apvts, int source, int paramIndex)
    {
        int slot = 0;
        const auto check = checkRoute (apvts, source, paramIndex, &slot);

        if (check == RouteCheck::freeSlot)
            asOneUndoStep (apvts, [&]
            {
                writePlain (parameterAt (apvts, slotParamIndex (slot, tvl::ModSlotParam::src)), (float) source);
                writePlain (parameterAt (apvts, slotParamIndex (slot, tvl::ModSlotParam::dst)), (float) destinationPosition (paramIndex));
                writePlain (parameterAt (apvts, slotParamIndex (slot, tvl::ModSlotParam::amt)), newRouteAmount);
            });

        return check;
    }

    void clearSlot (juce::AudioProcessorValueTreeState& apvts, int slot)
    {
        for (int member : { tvl::ModSlotParam::src, tvl::ModSlotParam::dst, tvl::ModSlotParam::amt })
            writePlain (parameterAt (apvts, slotParamIndex (slot, member)), 0.0f);
    }
}
