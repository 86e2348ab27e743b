/*
 * Feeds ArpTrail hand-written snapshots, one per editor tick, and checks which notes it keeps. No
 * processor, timer or component is involved, so each result depends on the order of the observe()
 * calls alone.
 */
#include "ui/views/pages/ArpTrail.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
    /** One tick's snapshot: how many notes are held and the newest of them. */
    struct Tick { int count, newest; };

    // Starts a new trail on each call, so no case sees another's notes.
    std::vector<int> trailAfter (const std::vector<Tick>& ticks)
    {
        ui::ArpTrail trail;
        for (const auto& tick : ticks)
            trail.observe (tick.count, tick.newest);
        return trail.getNotes();
    }
}

TEST (ArpTrail, RecordsEachNewNewestNoteOnce)
{
    struct Case { const char* name; std::vector<Tick> ticks; std::vector<int> trail; };
    // A step is expected when the newest note differs from the last one seen, and a count of 0
    // forgets that note. So 60, 60 gives one step, but 60, nothing, 60 gives two.
    const Case cases[] = {
        { "nothing held",                        { { 0, -1 }, { 0, -1 } },                         {} },
        { "a key held over several ticks",       { { 1, 60 }, { 1, 60 }, { 1, 60 } },              { 60 } },
        { "released and pressed again",          { { 1, 60 }, { 0, -1 }, { 1, 60 } },              { 60, 60 } },
        { "count 0 resets even with a stale note", { { 1, 60 }, { 0, 60 }, { 1, 60 } },           { 60, 60 } },
        { "arpeggiator steps, one held at a time", { { 1, 60 }, { 1, 64 }, { 1, 67 }, { 1, 64 } }, { 60, 64, 67, 64 } },
        { "a chord: only its newest tone",       { { 3, 67 }, { 3, 67 } },                         { 67 } },
        { "a note added over a held one",        { { 1, 60 }, { 2, 64 }, { 1, 60 } },              { 60, 64, 60 } },
        { "playing stops: the trail stays",      { { 1, 60 }, { 1, 62 }, { 0, -1 }, { 0, -1 } },   { 60, 62 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (trailAfter (c.ticks), c.trail);
    }
}

TEST (ArpTrail, ReportsAChangeOnlyWhenAStepIsAdded)
{
    ui::ArpTrail trail;
    EXPECT_TRUE (trail.observe (1, 60));
    EXPECT_FALSE (trail.observe (1, 60));
    EXPECT_FALSE (trail.observe (0, -1));
    // The -1 left by the release is what lets the same 60 count as a new step next.
    EXPECT_EQ (trail.getLastNewest(), -1);
    EXPECT_TRUE (trail.observe (1, 60));
}

TEST (ArpTrail, TheThirtyThirdStepDropsTheOldest)
{
    std::vector<Tick> ticks;
    for (int step = 0; step < 33; ++step)
        ticks.push_back ({ 1, 40 + step });

    // The ticks play 40 to 72, one more than the 32 steps kept, so 40 drops out and 41 to 72
    // remain.
    std::vector<int> expected (32);
    std::iota (expected.begin(), expected.end(), 41);
    EXPECT_EQ (trailAfter (ticks), expected);
}
