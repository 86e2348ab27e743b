/*
 * Checks the arithmetic that reorders effect modules, the mapping from mouse height to rack rows,
 * and the hand-over of new orders from the editor to the audio thread. The first three tests work
 * on plain values alone. The stress test runs on the fixture's processor: a second thread renders
 * blocks while the test's own thread calls setFxOrder. isPermutation is the shared yardstick, as
 * an order that doubles one module and loses another no longer sorts to 0 to 11.
 */
#include "EditorFixture.h"

#include "ui/views/pages/FxReorder.h"
#include "ui/views/pages/RackRows.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

namespace
{
    constexpr ui::FxOrder defaultOrder { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

    bool isPermutation (const ui::FxOrder& order)
    {
        auto sorted = order;
        std::sort (sorted.begin(), sorted.end());
        return sorted == defaultOrder;
    }
}

TEST (FxReorder, AMoveRemovesAndInsertsNeverSwaps)
{
    struct Case { const char* name; ui::FxOrder order; int from, to; ui::FxOrder expected; };
    const ui::FxOrder shuffled { 4, 11, 0, 7, 2, 9, 1, 10, 3, 8, 5, 6 };
    // The target index counts in the finished order. In the last case the 6 leaves slot 11 and
    // enters slot 2, so the 0 that stood there and all behind it shift down by one; a swap would
    // have sent that 0 to slot 11.
    const Case cases[] = {
        { "row 10 above the top",  defaultOrder, 9, 0,  { 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11 } },
        { "row 1 below the last",  defaultOrder, 0, 11, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0 } },
        { "down by three",         defaultOrder, 0, 3,  { 1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "up by one",             defaultOrder, 5, 4,  { 0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11 } },
        { "onto itself",           shuffled,     6, 6,  shuffled },
        { "shuffled, last to 2",   shuffled,     11, 2, { 4, 11, 6, 0, 7, 2, 9, 1, 10, 3, 8, 5 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ui::moveModule (c.order, c.from, c.to), c.expected);
    }
}

TEST (FxReorder, EveryMoveOfEveryRowKeepsTwelveModules)
{
    const ui::FxOrder shuffled { 4, 11, 0, 7, 2, 9, 1, 10, 3, 8, 5, 6 };

    for (int from = 0; from < 12; ++from)
        for (int to = 0; to < 12; ++to)
        {
            const auto moved = ui::moveModule (shuffled, from, to);
            ASSERT_TRUE (isPermutation (moved)) << from << " -> " << to;
            // A permutation alone proves little, as an unchanged order would pass too; the moved
            // module must also stand at the target index.
            EXPECT_EQ (moved[(size_t) to], shuffled[(size_t) from]) << from << " -> " << to;
        }
}

TEST (RackRows, RowsAndDragTargetsFollowTheMouseAndClampAtTheEnds)
{
    // A list of 474 pixels (the page's at 520) has rows of 39; 12 rows end at 468.
    struct Case { int y, listHeight, row, target; };
    // Rows have whole pixels: 474 / 12 gives 39, so y = 467 is in row 467 / 39 = 11. Outside the
    // rows a row lookup gives -1, while a drag target stays within 0 to 11.
    const Case cases[] = {
        { 0,    474, 0,  0 },
        { 38,   474, 0,  0 },
        { 39,   474, 1,  1 },
        { 467,  474, 11, 11 },
        { 468,  474, -1, 11 },   // below the last row, inside the list
        { 900,  474, -1, 11 },
        { -1,   474, -1, 0 },
        { -300, 474, -1, 0 },
        { 5,    11,  -1, 11 },   // under 12 pixels: no rows at all
        { 0,    0,   -1, 11 },
        { 12,   12,  -1, 11 },
        { 11,   12,  11, 11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.y) + " in " + juce::String (c.listHeight));
        EXPECT_EQ (ui::rackRowAt (c.y, c.listHeight), c.row);
        EXPECT_EQ (ui::rackDragTarget (c.y, c.listHeight), c.target);
    }
}

using FxReorderStress = EditorFixture;

TEST_F (FxReorderStress, TheAudioThreadOnlyEverSeesWholeOrdersWhileTheEditorReorders)
{
    for (const auto* id : { "dist_on", "cho_on", "dly_on", "rev_on", "frc_on" })
        setPlain (*processor, id, 1.0f);
    processor->keyboardState.noteOn (1, 60, 0.8f);

    std::atomic<bool> stop { false };
    // The audio thread only counts; the verdict on partial comes after the join.
    std::atomic<int> blocks { 0 }, partial { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);   // short blocks: many reads per reorder
        juce::MidiBuffer midi;

        while (! stop.load())
        {
            processor->processBlock (buffer, midi);
            if (! isPermutation (processor->engine.effects.getOrder()))
                ++partial;
            ++blocks;
        }
    });

    // The message thread drags at random, as fast as it can, until both threads have done
    // plenty: many moves, and many blocks rendered among them.
    std::mt19937 rng (33);
    std::uniform_int_distribution<int> position (0, 11);

    for (int move = 0; move < 20000 || blocks.load() < 2000; ++move)
    {
        // Both positions may come out equal, so some moves leave the order as it was.
        const auto order = ui::moveModule (ui::toFxOrder (processor->fxOrder), position (rng), position (rng));
        ASSERT_TRUE (isPermutation (order));
        processor->setFxOrder (order.data());
        // The new order must be readable at once, since the next move starts from it.
        ASSERT_EQ (ui::toFxOrder (processor->fxOrder), order);

        if (move % 1000 == 0)
            std::this_thread::yield();
    }

    // Let the audio thread run past the last move before judging it.
    const auto seen = blocks.load();
    // Only the first of these ten blocks can have begun before the last move, so the others all
    // start with the final order set.
    while (blocks.load() < seen + 10)
        std::this_thread::yield();
    stop = true;
    // After the join nothing renders any more, so the engine's order can be compared with the
    // editor's.
    audio.join();

    EXPECT_EQ (partial.load(), 0);
    EXPECT_EQ (ui::toFxOrder (processor->fxOrder), processor->engine.effects.getOrder());
}
