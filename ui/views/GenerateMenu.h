#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /** A genre and a category ("Any" or a sound category) asked of the generator. */
    struct GenerateRequest
    {
        juce::String genre;      ///< empty before the first request
        juce::String category;
    };

    /** The generate menu: "Again: genre / category" (id 1) and a separator once last has a genre,
        then one submenu per generator genre holding one item per category, id
        1000 + 100 x genre number + category number. Message thread. */
    juce::PopupMenu buildGenerateMenu (const GenerateRequest& last);

    /** Applies the generate menu's result itemId to last (0 is a dismissal) and returns true when
        a request for last must be made. Message thread. */
    bool applyGenerateMenuResult (int itemId, GenerateRequest& last);
}
