/*
 * Finds the neighbouring list entry by index arithmetic that wraps at both ends.
 */
#include "ui/views/PresetStepping.h"

#include <algorithm>

namespace ui
{
    int stepTarget (const std::vector<int>& list, int current, int direction)
    {
        const int n = (int) list.size();

        if (n == 0)
            return -1;

        const auto found = std::find (list.begin(), list.end(), current);
        // For an unlisted current, -1 + 1 gives index 0, and 0 - 1 wraps to n - 1.
        const int p = found != list.end() ? (int) (found - list.begin()) : (direction > 0 ? -1 : 0);
        return list[(size_t) (((p + direction) % n + n) % n)];
    }
}
