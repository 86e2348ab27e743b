#include "ui/views/pages/FxReorder.h"

#include <algorithm>
#include <cassert>

namespace ui
{
    FxOrder toFxOrder (const int (&order)[tvl::kNumFxModules]) noexcept
    {
        FxOrder copy;
        std::copy (std::begin (order), std::end (order), copy.begin());
        return copy;
    }

    FxOrder moveModule (const FxOrder& order, int from, int to) noexcept
    {
        assert (from >= 0 && from < tvl::kNumFxModules && to >= 0 && to < tvl::kNumFxModules);

        // A remove and an insert, never a swap: the modules between the two places keep their
        // relative order, as the user sees them shift by one.
        auto moved = order;
        const auto first = moved.begin();

        if (from < to)
            std::rotate (first + from, first + from + 1, first + to + 1);
        else if (to < from)
            std::rotate (first + to, first + from, first + from + 1);

        return moved;
    }
}
