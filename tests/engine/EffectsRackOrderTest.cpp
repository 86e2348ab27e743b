/*
 * Tests the holder of the rack's module order, a list of the twelve module numbers 0 to 11. A new
 * order is taken whole or refused whole, reads return the last accepted one, and a reader on
 * another thread sees one complete order.
 */
#include "engine/fx/RackOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

using tvl::FxOrder;
using tvl::RackOrder;

TEST (EffectsRackOrder, OnlyPermutationsArePublished)
{
    RackOrder order;
    const FxOrder valid { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    ASSERT_TRUE (order.set (valid));

    struct Case { const char* what; FxOrder order; };
    // Each entry spoils one position of an otherwise complete order; the first, for instance, has
    // 0 twice and lacks 1. A refused order must leave the earlier one readable.
    const Case malformed[] = {
        { "duplicate", { 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "out of range high", { 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "out of range low", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1 } },
        { "fits four bits but is no module", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15 } },
        { "far out of range", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1 << 20 } },
    };

    for (const auto& c : malformed)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (RackOrder::isPermutation (c.order));
        EXPECT_FALSE (order.set (c.order));
        EXPECT_EQ (order.get(), valid);
    }
}

TEST (EffectsRackOrder, EveryPermutationRoundTrips)
{
    RackOrder order;
    auto p = RackOrder::defaultOrder();
    std::mt19937 rng (1);

    for (int i = 0; i < 1000; ++i)
    {
        // Shuffles the previous result further, with a fixed seed, so a failure repeats on the
        // next run.
        std::shuffle (p.begin(), p.end(), rng);
        ASSERT_TRUE (order.set (p));
        ASSERT_EQ (order.get(), p);
    }
}

TEST (EffectsRackOrder, AReaderNeverSeesHalfOfTwoOrders)
{
    RackOrder order;
    const FxOrder a = RackOrder::defaultOrder();
    const FxOrder b { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        for (int i = 0; i < 200000; ++i)
            order.set (i % 2 == 0 ? b : a);

        done.store (true);
    });

    // The reader accepts only a or b, so it also relies on a new RackOrder holding the default
    // order before the writer's first store.
    int torn = 0;
    while (! done.load())
    {
        const auto seen = order.get();
        torn += (seen != a && seen != b) ? 1 : 0;
    }

    // A joinable thread must be joined before it is destroyed, or the program terminates.
    writer.join();
    EXPECT_EQ (torn, 0);
}
