#pragma once

#include "engine/ModSource.h"

#include <juce_graphics/juce_graphics.h>

/** How a modulation source shows on screen. Message thread. */
namespace ui
{
    /** The short tag of a source: E1..E4, L1..L8, VEL, KEY, MW, AT, M1..M4, RND; "?" for none
        and for anything out of range. */
    juce::String sourceShort (tvl::ModSource source);

    /** The source's display label ("LFO 1", "Mod Wheel"), the source clamped to 0..21. */
    juce::String sourceLabel (tvl::ModSource source);

    /** The family colour of a source: envelopes lime, LFOs magenta, macros violet, every other
        value amber. */
    juce::Colour familyColour (tvl::ModSource source) noexcept;
}
