#pragma once

#include "processor/library/PresetEntry.h"

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** How one preset row is to be shown. */
    struct PresetRowLook
    {
        bool current = false;     ///< the loaded preset
        bool selected = false;    ///< the list's selected row
        bool evenRow = true;      ///< rows alternate their shading from row 0
        bool favourite = false;
        int rating = 0;           ///< stars, 0 to 5
    };

    /** Paints a preset list row of width x height: background, favourite star, name, genre, five
        rating stars, play button, category pill and the user mark. Its zones match
        presetRowHitAt. Message thread. */
    void paintPresetRow (juce::Graphics& g, const PresetEntry& entry, const PresetRowLook& look, int width, int height);

    /** Paints a genre list row of width x height. */
    void paintGenreRow (juce::Graphics& g, const juce::String& genre, bool selected, int width, int height);
}
