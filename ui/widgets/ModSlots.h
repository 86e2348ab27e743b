#pragma once

#include "params/ParamBlocks.h"
#include "ui/widgets/ModIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The modulation slots as knobs and displays read them: one slot's values, the two ways to read
    them, and the one scan for the routings that reach a destination. Message thread. */
namespace ui
{
    /** One modulation slot's three plain values as the parameter tree holds them. */
    struct ModSlot
    {
        float source = 0.0f;        ///< a tvl::ModSource value; 0 for none
        float destination = 0.0f;   ///< a DestinationPosition value; 0 for none
        float amount = 0.0f;        ///< -1..1

        /** The source, truncated as a choice is. */
        tvl::ModSource getSource() const noexcept { return (tvl::ModSource) (int) source; }

        /** The destination, truncated as a choice is. */
        DestinationPosition getDestination() const noexcept { return (DestinationPosition) (int) destination; }

        /** Whether the slot has a source; a slot without one is free, whatever else it holds. */
        bool hasSource() const noexcept { return (int) source > 0; }

        /** Whether the slot routes its source to destination. */
        bool routesTo (DestinationPosition target) const noexcept { return hasSource() && getDestination() == target; }

        bool operator== (const ModSlot&) const = default;
    };

    /** Slot slot (0 to 31) read through its parameter objects, found by position: no lookup by
        name, so a click or a drag step may call it. */
    ModSlot readModSlot (juce::AudioProcessorValueTreeState& apvts, int slot);

    /** The slots' published plain values, looked up by name once, for ticks that read them with
        relaxed loads. */
    class ModSlotValues
    {
    public:
        /** Looks up the 96 slot parameters of apvts. */
        explicit ModSlotValues (juce::AudioProcessorValueTreeState& apvts);

        /** Slot slot (0 to 31) as the tree holds it now. Does not allocate. */
        ModSlot read (int slot) const noexcept;

    private:
        struct Values
        {
            std::atomic<float>* source;
            std::atomic<float>* destination;
            std::atomic<float>* amount;
        };

        std::array<Values, tvl::kNumModSlots> values {};
    };

    /** Calls found (slot, ModSlot) for every slot that routes a source to destination, in slot
        order; slotAt (slot) gives a slot's values. None for DestinationPosition::none. */
    template <typename SlotAt, typename Found>
    void forEachRouteTo (DestinationPosition destination, SlotAt&& slotAt, Found&& found)
    {
        if (destination == DestinationPosition::none)
            return;

        for (int k = 0; k < tvl::kNumModSlots; ++k)
            if (const ModSlot slot = slotAt (k); slot.routesTo (destination))
                found (k, slot);
    }
}
