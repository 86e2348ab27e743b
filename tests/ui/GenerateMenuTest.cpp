/*
 * Checks both directions of the generate menu: buildGenerateMenu turns the last request into
 * items, and applyGenerateMenuResult turns a chosen item's id back into a request. The two share
 * only the numbering of the ids, 1 for a repeat and 1000 + 100 * genre + category for a choice, so
 * each test pins it from its own side.
 */
#include "ui/views/GenerateMenu.h"

#include "generator/Generator.h"

#include <gtest/gtest.h>

namespace
{
    struct Item { int id; juce::String text; bool separator; juce::PopupMenu* sub; };

    // The submenus stay owned by the menu, so the sub pointers are good only while that menu
    // lives.
    std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            items.push_back ({ item.itemID, item.text, item.isSeparator, item.subMenu.get() });
        }
        return items;
    }
}

TEST (GenerateMenu, OneSubmenuPerGenreWithEveryCategoryAndAgainOnlyAfterARequest)
{
    const auto& genres = tvl::Generator::genres();
    const auto& categories = tvl::Generator::categories();
    // The fixed ids in the next test rest on these sizes: the last genre and category give 1000 +
    // 100 * 78 + 10 = 8810.
    ASSERT_EQ (genres.size(), 79u);
    ASSERT_EQ (categories.size(), 11u);

    struct Case { ui::GenerateRequest last; size_t firstGenreItem; };
    // An empty request offers nothing to repeat, so the genres start at item 0; otherwise the
    // repeat item and a separator come first.
    const Case cases[] = { { {}, 0 }, { { "Techno", "Pad" }, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.last.genre);
        const auto menu = ui::buildGenerateMenu (c.last);
        const auto items = itemsOf (menu);
        ASSERT_EQ (items.size(), c.firstGenreItem + genres.size());

        if (c.firstGenreItem > 0)
        {
            EXPECT_EQ (items[0].id, 1);
            EXPECT_EQ (items[0].text, "Again: Techno / Pad");
            EXPECT_TRUE (items[1].separator);
        }

        for (size_t g = 0; g < genres.size(); ++g)
        {
            const auto& genreItem = items[c.firstGenreItem + g];
            EXPECT_EQ (genreItem.text, juce::String (genres[g]));
            ASSERT_NE (genreItem.sub, nullptr);
            const auto subItems = itemsOf (*genreItem.sub);
            ASSERT_EQ (subItems.size(), categories.size());

            for (size_t k = 0; k < categories.size(); ++k)
            {
                EXPECT_EQ (subItems[k].id, 1000 + 100 * (int) g + (int) k);
                EXPECT_EQ (subItems[k].text, juce::String (categories[k]));
            }
        }
    }
}

TEST (GenerateMenu, ResultsRepeatChooseOrChangeNothing)
{
    const auto lastGenre = juce::String (tvl::Generator::genres().back());
    // Looked up by name, so that a genre added before Techno does not break the case.
    const auto technoId = 1000 + 100 * (int) std::distance (tvl::Generator::genres().begin(),
                                                            std::find (tvl::Generator::genres().begin(), tvl::Generator::genres().end(), "Techno"));

    struct Case { int id; bool request; ui::GenerateRequest after; };
    const ui::GenerateRequest before { "Disco", "Keys" };
    // An id must decode to an existing pair: 1011 would be category 11 of genre 0, one past the
    // last index 10, and 8900 would be genre 79, one past 78.
    const Case cases[] = {
        { 0,            false, before },                 // dismissed
        { 1,            true,  before },                 // Again
        { 999,          false, before },
        { 1000,         true,  { "House", "Any" } },
        { technoId + 3, true,  { "Techno", "Pad" } },
        { 8810,         true,  { lastGenre, "FX" } },
        { 1011,         false, before },                 // no twelfth category
        { 8900,         false, before },                 // no eightieth genre
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // The request is changed in place, so each case starts from its own copy.
        auto last = before;
        EXPECT_EQ (ui::applyGenerateMenuResult (c.id, last), c.request);
        EXPECT_EQ (last.genre, c.after.genre);
        EXPECT_EQ (last.category, c.after.category);
    }
}
