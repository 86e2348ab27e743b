#pragma once

#include "params/FxRegistry.h"

#include <array>

namespace ui
{
    /** A processing order of the effects rack: tvl::FxModule numbers, the first runs first. */
    using FxOrder = std::array<int, tvl::kNumFxModules>;

    /** The order as the processor holds it. */
    FxOrder toFxOrder (const int (&order)[tvl::kNumFxModules]) noexcept;

    /** order with the entry at position from taken out and inserted again at position to; the
        entries in between shift by one place, so the result holds the same modules. Both
        positions must be 0..11. */
    FxOrder moveModule (const FxOrder& order, int from, int to) noexcept;
}
