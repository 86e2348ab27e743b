/*
 * Decides whether a source may be routed to a parameter and edits the slots that hold such
 * routings. checkRoute only reads, so a drag can call it on every step; addRoute runs the same
 * check and writes to the slot it found.
 */
#include "ui/widgets/ModRoutes.h"

#include "engine/Engine.h"
#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"
#include "ui/widgets/ModSlots.h"
#include "ui/widgets/ParamEdit.h"

namespace ui
{
    DestinationPosition destinationPosition (int paramIndex)
    {
        const auto& destinations = tvl::modDestinations();
        // Position 0 stands for none, so the search skips it; position 0 as a result means no
        // match.
        for (size_t d = 1; d < destinations.size(); ++d)
            if (destinations[d] == paramIndex)
                return (DestinationPosition) d;
        return DestinationPosition::none;
    }

    bool acceptsSource (tvl::ModSource source, int paramIndex)
    {
        // The effect parameters are one contiguous block, with its end excluded.
        const bool isEffect = paramIndex >= tvl::kFxBase && paramIndex < tvl::kFxBase + tvl::kNumFxFields;
        return destinationPosition (paramIndex) != DestinationPosition::none
            && (! isEffect || tvl::Engine::isGlobalSource (source));
    }

    RouteCheck checkRoute (juce::AudioProcessorValueTreeState& apvts, tvl::ModSource source, int paramIndex, int* freeSlot)
    {
        if (! acceptsSource (source, paramIndex))
            return RouteCheck::refused;

        const auto destination = destinationPosition (paramIndex);
        int firstFree = -1;

        // The scan goes on past the first free slot because a duplicate may sit later: with slot 1
        // free and the same routing in slot 5, the answer is duplicate, not slot 1.
        for (int k = 0; k < tvl::kNumModSlots; ++k)
        {
            const auto slot = readModSlot (apvts, k);

            if (slot.getSource() == source && slot.getDestination() == destination)
                return RouteCheck::duplicate;
            if (! slot.hasSource() && firstFree < 0)
                firstFree = k;
        }

        if (firstFree < 0)
            return RouteCheck::matrixFull;

        if (freeSlot != nullptr)
            *freeSlot = firstFree;
        return RouteCheck::freeSlot;
    }

    RouteCheck addRoute (juce::AudioProcessorValueTreeState& apvts, tvl::ModSource source, int paramIndex)
    {
        int slot = 0;
        const auto check = checkRoute (apvts, source, paramIndex, &slot);

        if (check == RouteCheck::freeSlot)
            asOneUndoStep (apvts, [&]
            {
                writePlain (parameterAt (apvts, tvl::modSlotParam (slot, tvl::ModSlotParam::src)), (float) source);
                // The slot stores the position in the destination list, not paramIndex.
                writePlain (parameterAt (apvts, tvl::modSlotParam (slot, tvl::ModSlotParam::dst)), (float) destinationPosition (paramIndex));
                writePlain (parameterAt (apvts, tvl::modSlotParam (slot, tvl::ModSlotParam::amt)), newRouteAmount);
            });

        return check;
    }

    void clearSlot (juce::AudioProcessorValueTreeState& apvts, int slot)
    {
        // A source of none already frees the slot; the other two are zeroed so that no old values
        // stay behind.
        for (int member : { tvl::ModSlotParam::src, tvl::ModSlotParam::dst, tvl::ModSlotParam::amt })
            writePlain (parameterAt (apvts, tvl::modSlotParam (slot, member)), 0.0f);
    }
}
