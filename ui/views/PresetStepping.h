#pragma once

#include <vector>

namespace ui
{
    /** The library position a step of direction (-1 or +1) lands on in list, the browser's
        filtered positions: the neighbour of current, wrapping at both ends. When current is not
        listed a step forwards lands on the first entry and one backwards on the last. -1 for an
        empty list. */
    int stepTarget (const std::vector<int>& list, int current, int direction);
}
