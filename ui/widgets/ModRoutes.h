#pragma once

#include "ui/widgets/ModIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The modulation slots as the editor reads and writes them: a slot's source, its destination
    (a position in tvl::modDestinations(), not a parameter index) and its amount. Message thread. */
namespace ui
{
    /** The position of paramIndex in tvl::modDestinations(), searched from 1; none when the
        parameter can carry no routing. */
    DestinationPosition destinationPosition (int paramIndex);

    /** Whether parameter paramIndex takes a routing from source: it is a modulation destination,
        and an effect parameter takes only the global sources (LFOs, mod wheel, pressure, macros). */
    bool acceptsSource (tvl::ModSource source, int paramIndex);

    /** What a new routing from a source to a parameter meets. */
    enum class RouteCheck
    {
        refused,      ///< the parameter does not take this source
        duplicate,    ///< a slot already routes this source to this parameter
        matrixFull,   ///< every slot has a source
        freeSlot      ///< a slot is free to take the routing
    };

    /** The amount a dropped routing starts with. */
    inline constexpr float newRouteAmount = 0.35f;

    /** What routing source to paramIndex would meet; with a free slot, freeSlot (when given)
        receives the first slot whose source is none. */
    RouteCheck checkRoute (juce::AudioProcessorValueTreeState& apvts, tvl::ModSource source, int paramIndex, int* freeSlot = nullptr);

    /** Routes source to paramIndex at newRouteAmount in the first free slot, overwriting the
        slot's stale destination and amount, as one undo step; writes nothing unless the check
        finds a free slot. Returns the check. */
    RouteCheck addRoute (juce::AudioProcessorValueTreeState& apvts, tvl::ModSource source, int paramIndex);

    /** Sets slot's source, destination and amount to none, none and 0, each in a gesture of its
        own; the caller makes them one undo step. */
    void clearSlot (juce::AudioProcessorValueTreeState& apvts, int slot);
}
