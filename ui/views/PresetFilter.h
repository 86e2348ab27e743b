#pragma once

#include "processor/library/PresetLibrary.h"

#include <vector>

namespace ui
{
    /** What the preset browser lists: each empty text and each false flag lets every preset by. */
    struct PresetFilter
    {
        juce::String genre;            ///< exact genre, or empty for every genre
        juce::String category;         ///< exact category, or empty for every category
        bool favouritesOnly = false;   ///< only presets whose key is among the favourites
        juce::String search;           ///< found in name, genre and category, ignoring case; trimmed here
        bool topRated = false;         ///< highest rating first, library order among equals
    };

    /** The positions in library.entries that pass filter, in library order unless topRated.
        Pure; allocates. */
    std::vector<int> filterPresets (const PresetLibrary& library, const PresetFilter& filter);
}
