#pragma once

#include <vector>

namespace ui
{
    /** Where a category button lies along the row, in pixels from the row's start. */
    struct CategorySpan
    {
        int x = 0;
        int width = 0;
        bool narrowed = false;   ///< cut below the width its caption asks for

        bool operator== (const CategorySpan&) const = default;
    };

    /** The places of the browser's category buttons, whose captions have these numbers of
        characters, in a row available pixels long with gap pixels between buttons. Each button
        is 8 n + 22 wide while the whole row fits. Otherwise the first and the last ("All" and
        "Favourites") keep that width and the others are cut to one common width, the largest
        that lets the row fit, those already narrower keeping theirs. The last button never
        starts further than its width from the row's end, so it stays in the row even when more
        buttons than fit at any width push it there. */
    std::vector<CategorySpan> layoutCategoryRow (const std::vector<int>& numCharacters, int available, int gap);
}
