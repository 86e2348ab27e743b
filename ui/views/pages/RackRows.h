#pragma once

namespace ui
{
    /** Rows of the rack list, one per module. */
    inline constexpr int kNumRackRows = 12;

    /** The height of each row of a list of listHeight: 0 for a list under 12 pixels, which
        then has no rows. */
    constexpr int rackRowHeight (int listHeight) noexcept { return listHeight / kNumRackRows; }

    /** The row under y (list coordinates), or -1 above, below or in a list without rows. */
    int rackRowAt (int y, int listHeight) noexcept;

    /** The row a dragged row moves to with the mouse at y: 0 above the list, 11 at or below the
        bottom of the last row. */
    int rackDragTarget (int y, int listHeight) noexcept;
}
