#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /** The group a modulation destination is listed under: its block of the parameter table
        ("Osc A", "Filter 2", "LFOs"), or its effect's name for an effect parameter. */
    juce::String destinationGroup (int paramIndex);

    /**
        Fills box with the 99 destination choices, "None" first and then one sub-menu per group,
        so the list fits on a small screen. Ids run from 1 in choice order and the box counts its
        items through the sub-menus, so an attachment maps choice i to item i as with a flat list.
    */
    void fillDestinationMenu (juce::ComboBox& box);
}
