/*
 * Checks how modulation destinations are grouped and arranged in a combo box. One test maps
 * parameter indices to group names; the other fills a real menu, walks it and uses the same
 * mapping to check that each destination sits in the right submenu.
 */
#include "ui/views/pages/DestinationMenu.h"

#include "params/FxRegistry.h"
#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"

#include <gtest/gtest.h>

TEST (DestinationMenu, GroupsFollowTheParameterBlocks)
{
    using namespace tvl;
    struct Case { int index; const char* group; };
    // The helpers count from zero while the captions count from one or from A, so filter 1 is
    // "Filter 2" and oscillator 2 is "Osc C".
    const Case cases[] = {
        { globalParam (GlobalParam::master), "Global" },
        { macroParam (3), "Macros" },
        { oscParam (0, OscParam::pos), "Osc A" },
        { oscParam (2, OscParam::route), "Osc C" },
        { subParam (SubParam::level), "Sub" },
        { noiseParam (NoiseParam::level), "Noise" },
        { filterParam (1, FilterParam::cutoff), "Filter 2" },
        { envParam (3, EnvParam::release), "Envelopes" },
        { lfoParam (7, LfoParam::rate), "LFOs" },
        { kFxBase + (int) FxField::dist_on, "Distortion" },
        { kFxBase + (int) FxField::dly_time, "Delay" },
        { kFxBase + (int) FxField::eq_high, "EQ" },
        { kFxBase + (int) FxField::fsh_mix, "Freq Shifter" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ui::destinationGroup (c.index), c.group) << c.index;
}

TEST (DestinationMenu, EveryChoiceSitsOnceInOrderInAMenuThatFitsAnEightHundredPixelWindow)
{
    juce::ComboBox box;
    ui::fillDestinationMenu (box);
    ASSERT_EQ (box.getNumItems(), 99);

    // At the combo's 22-pixel rows, 38 rows fill 840 pixels; no menu level may need more.
    constexpr int rowsThatFit = 38;
    auto& root = *box.getRootMenu();
    EXPECT_LE (root.getNumItems(), rowsThatFit);

    std::vector<int> ids;
    juce::StringArray groups;
    // Submenus are entered where they stand, so the ids are collected in the order a user reads
    // them.
    for (juce::PopupMenu::MenuItemIterator top (root); top.next();)
    {
        const auto& item = top.getItem();
        if (item.subMenu == nullptr)
        {
            ids.push_back (item.itemID);
            continue;
        }

        // A name met twice would mean that the group's destinations do not follow each other in
        // the list.
        EXPECT_FALSE (groups.contains (item.text)) << "group " << item.text << " is split";
        groups.add (item.text);
        EXPECT_LE (item.subMenu->getNumItems(), rowsThatFit) << item.text;

        for (juce::PopupMenu::MenuItemIterator inner (*item.subMenu); inner.next();)
        {
            ids.push_back (inner.getItem().itemID);
            // JUCE keeps item id 0 for no selection, so ids start at 1 and id - 1 is the index
            // into the destinations.
            EXPECT_EQ (ui::destinationGroup (tvl::modDestinations()[(size_t) inner.getItem().itemID - 1]), item.text);
        }
    }

    ASSERT_EQ (ids.size(), 99u);
    // Matching 1 to 99 in sequence rules out a missing, repeated or misplaced choice in one pass.
    for (int i = 0; i < 99; ++i)
        EXPECT_EQ (ids[(size_t) i], i + 1);
    EXPECT_EQ (box.getItemText (0), "None");
}
