#pragma once

#include "params/FxRegistry.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace ui
{
    /** Most knobs on one effect card (the reverb's). */
    inline constexpr int kMaxCardKnobs = 6;

    /** Height of a card's title strip, the handle of the card drag. */
    inline constexpr int kCardStripHeight = 32;

    /** Where one effect card's controls go, in page coordinates. */
    struct FxCardLayout
    {
        juce::Rectangle<int> power;
        juce::Rectangle<int> combo1, combo2;   ///< empty where the card has none
        juce::Rectangle<int> sync, ping;       ///< the delay card's toggles; empty elsewhere
        std::array<juce::Rectangle<int>, kMaxCardKnobs> knobs;   ///< the first numKnobs, left to right
    };

    /** The area of the card at processing position 0..11 on a page of pageWidth x pageHeight:
        three columns and four rows right of the rack panel, 8 pixels apart. */
    juce::Rectangle<int> fxCardArea (int position, int pageWidth, int pageHeight) noexcept;

    /** The controls of module's card in area, with numKnobs (0..6) knobs and numCombos (0..2)
        choice boxes. The distortion and resonator cards keep 92 pixels left of their knobs for
        their displays, the fracture card 14 pixels under them for its step row. */
    FxCardLayout layoutFxCard (tvl::FxModule module, juce::Rectangle<int> area, int numKnobs, int numCombos) noexcept;

    /** Whether point lies in the title strip of the card in area. */
    bool hitsTitleStrip (juce::Rectangle<int> area, juce::Point<int> point) noexcept;

    /** The inset box of the distortion and resonator displays in the card in area. */
    juce::Rectangle<int> fxDisplayBox (juce::Rectangle<int> area) noexcept;
}
