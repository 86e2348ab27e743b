#include "ui/views/pages/RackRows.h"

#include <algorithm>

namespace ui
{
    int rackRowAt (int y, int listHeight) noexcept
    {
        const auto rowH = rackRowHeight (listHeight);
        return y >= 0 && y < kNumRackRows * rowH ? y / rowH : -1;
    }

    int rackDragTarget (int y, int listHeight) noexcept
    {
        const auto rowH = rackRowHeight (listHeight);

        if (y < 0)
            return 0;

        // Also catches every y of a list without rows, before the division.
        if (y >= kNumRackRows * rowH)
            return kNumRackRows - 1;

        return std::min (y / rowH, kNumRackRows - 1);
    }
}
