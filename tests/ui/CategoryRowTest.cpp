#include "ui/views/CategoryRow.h"

#include <gtest/gtest.h>

using ui::CategorySpan;

TEST (CategoryRow, ButtonsKeepTheirWidthsWhileTheRowFitsAndTheOthersAreCutForAllAndFavourites)
{
    // The browser's row: 906 pixels, 4 between buttons; "All" is 46 wide and "Favourites" 102.
    struct Case
    {
        const char* name;
        std::vector<int> numCharacters;
        int available;
        std::vector<CategorySpan> expect;
    };

    const Case cases[] {
        { "the ten categories fit as they are", { 3, 3, 4, 4, 5, 4, 2, 3, 4, 5, 4, 10 }, 906,
          { { 0, 46 }, { 50, 46 }, { 100, 54 }, { 158, 54 }, { 216, 62 }, { 282, 54 }, { 340, 38 }, { 382, 46 },
            { 432, 54 }, { 490, 62 }, { 556, 54 }, { 614, 102 } } },
        { "exactly filling the row", { 3, 10 }, 152, { { 0, 46 }, { 50, 102 } } },
        // 46 + 4 + x + 4 + 102 = 300 leaves 144: the long caption takes all of it.
        { "one long category is cut to what is left", { 3, 100, 10 }, 300, { { 0, 46 }, { 50, 144, true }, { 198, 102 } } },
        // 400 - 148 - 16 = 236 for three: 38 keeps its own width, the two long ones get 99 each.
        { "short ones keep their width, long ones share the rest", { 3, 40, 2, 30, 10 }, 400,
          { { 0, 46 }, { 50, 99, true }, { 153, 38 }, { 195, 99, true }, { 298, 102 } } },
        // 310 - 148 - 21 gaps of 4 leave 78 for twenty: 3 each.
        { "many categories share equally", { 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 10 }, 310, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto spans = ui::layoutCategoryRow (c.numCharacters, c.available, 4);
        ASSERT_EQ (spans.size(), c.numCharacters.size());

        if (! c.expect.empty())
        {
            EXPECT_EQ (spans, c.expect);
        }
        else
        {
            for (size_t i = 1; i + 1 < spans.size(); ++i)
                EXPECT_EQ (spans[i], (CategorySpan { 50 + 7 * (int) (i - 1), 3, true })) << i;
        }

        EXPECT_EQ (spans.front(), (CategorySpan { 0, 46 }));
        EXPECT_EQ (spans.back().width, 102);
        EXPECT_LE (spans.back().x + spans.back().width, c.available);

        for (size_t i = 1; i < spans.size(); ++i)
            EXPECT_GE (spans[i].x, spans[i - 1].x + spans[i - 1].width + 4) << i;
    }
}

TEST (CategoryRow, FavouritesStaysInTheRowWhenMoreCategoriesThanFitPushIt)
{
    // Two hundred categories need 800 pixels of gaps alone: the middle gets no width at all and
    // "Favourites" is held at the row's end, over the buttons it would have followed.
    std::vector<int> numCharacters (202, 6);
    numCharacters.front() = 3;
    numCharacters.back() = 10;

    const auto spans = ui::layoutCategoryRow (numCharacters, 700, 4);
    EXPECT_EQ (spans.front(), (CategorySpan { 0, 46 }));
    EXPECT_EQ (spans.back(), (CategorySpan { 598, 102 }));

    for (size_t i = 1; i + 1 < spans.size(); ++i)
        ASSERT_EQ (spans[i].width, 0) << i;

    EXPECT_TRUE (ui::layoutCategoryRow ({}, 700, 4).empty());
    EXPECT_EQ (ui::layoutCategoryRow ({ 3 }, 10, 4), (std::vector<CategorySpan> { { 0, 46 } }));
}
