/*
 * Keeps the effect order as one atomic word, four bits per slot, so that get reads a whole order
 * from a single set and never a mixture of two.
 */
#include "engine/fx/RackOrder.h"

namespace tvl
{

static_assert (kNumFxModules * 4 <= 64, "the order must fit one atomic word");
static_assert (std::atomic<std::uint64_t>::is_always_lock_free);

RackOrder::RackOrder() noexcept : packed (pack (defaultOrder())) {}

FxOrder RackOrder::defaultOrder() noexcept
{
    FxOrder order {};

    for (int i = 0; i < kNumFxModules; ++i)
        order[(std::size_t) i] = i;

    return order;
}

bool RackOrder::isPermutation (const FxOrder& order) noexcept
{
    unsigned seen = 0;

    for (int m : order)
    {
        // The range test comes first because shifting by a negative or too large m is undefined; a
        // set bit means a duplicate.
        if (m < 0 || m >= kNumFxModules || (seen & (1u << m)) != 0)
            return false;

        seen |= 1u << m;
    }

    return true;
}

std::uint64_t RackOrder::pack (const FxOrder& order) noexcept
{
    std::uint64_t word = 0;

    // Slot 0 takes the lowest bits: an order starting 2, 0, 1 gives 0x102 in the low twelve bits.
    for (int i = 0; i < kNumFxModules; ++i)
        word |= (std::uint64_t) order[(std::size_t) i] << (4 * i);

    return word;
}

bool RackOrder::set (const FxOrder& order) noexcept
{
    if (! isPermutation (order))
        return false;

    packed.store (pack (order), std::memory_order_release);
    return true;
}

FxOrder RackOrder::get() const noexcept
{
    const std::uint64_t word = packed.load (std::memory_order_acquire);
    FxOrder order {};

    for (int i = 0; i < kNumFxModules; ++i)
        order[(std::size_t) i] = (int) ((word >> (4 * i)) & 0xfu);

    return order;
}

} // namespace tvl
