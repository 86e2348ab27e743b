/*
 * Replays key downs, key ups and timer ticks against ui::HeldKeyNotes and checks which notes start
 * and end, and when. A release does not end its note at once: it waits for the hold-back, and a
 * press of the same key in that time cancels it, which is how auto-repeat's up and down pairs
 * leave one unbroken note. The first test runs scripted sequences through play and compares the
 * resulting text; the second calls the object directly to check when the timer is next due and
 * what takeAll leaves behind.
 */
#include "ui/widgets/HeldKeyNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // The expected strings, and the timer steps given as plain numbers, are written for a
    // hold-back of 30 ms: a release at 2500 ends at 2530. Changing the constant means changing
    // them too.
    constexpr double holdBack = ui::HeldKeyNotes::holdBackMs;

    /** One thing that happens to the keys: a key goes down or up, or the release timer fires. */
    struct Step
    {
        enum Kind { down, up, timer } kind;
        double ms;
        int note = 72;
    };

    /** The notes started and ended over steps, as "on 72 @0, off 72 @130". */
    std::string play (const std::vector<Step>& steps)
    {
        ui::HeldKeyNotes keys;
        std::string heard;
        const auto say = [&] (const char* what, int note, double ms)
        {
            // The cast drops the fraction of a millisecond, so expected strings hold whole numbers
            // only.
            heard += (heard.empty() ? "" : ", ") + std::string (what) + " " + std::to_string (note) + " @" + std::to_string ((int) ms);
        };

        for (const auto& step : steps)
        {
            // press returns true only when it starts a note. When it returns false, the branches
            // below do not match a down step either, so a repeat adds nothing to the text.
            if (step.kind == Step::down && keys.press (step.note))
                say ("on", step.note, step.ms);
            else if (step.kind == Step::up)
                keys.release (step.note, step.ms);
            else if (step.kind == Step::timer)
            {
                // Notes that fall due at the same tick are reported in ascending note order,
                // whatever order their keys were released in.
                const auto due = keys.takeDueReleases (step.ms);

                for (int note = 0; note < ui::HeldKeyNotes::numNotes; ++note)
                    if (due[(size_t) note])
                        say ("off", note, step.ms);
            }
        }

        return heard;
    }
}

TEST (HeldKeyNotes, AutoRepeatPairsKeepTheNoteAndOnlyAReleaseLeftAloneEndsIt)
{
    using S = Step;
    struct Case { const char* name; std::vector<Step> steps; std::string heard; };
    const Case cases[] = {
        { "a key held through X's repeats, pairs 0.5 ms apart, sounds once",
          { { S::down, 0 }, { S::up, 700 }, { S::down, 700.5 }, { S::up, 740 }, { S::down, 740.3 }, { S::timer, 800 },
            { S::up, 2500 }, { S::timer, 2500 + holdBack - 0.1 }, { S::timer, 2500 + holdBack } },
          "on 72 @0, off 72 @2530" },
        { "a real release ends the note once the hold-back has passed, not before",
          { { S::down, 0 }, { S::up, 100 }, { S::timer, 100 + holdBack - 1 }, { S::timer, 100 + holdBack } },
          "on 72 @0, off 72 @130" },
        { "a key struck again after its note ended starts a new one",
          { { S::down, 0 }, { S::up, 100 }, { S::timer, 130 }, { S::down, 200 } },
          "on 72 @0, off 72 @130, on 72 @200" },
        { "a press that comes before a late timer takes its release back",
          { { S::down, 0 }, { S::up, 100 }, { S::down, 100 + 2 * holdBack }, { S::timer, 200 } },
          "on 72 @0" },
        { "a repeated press of a held key starts nothing",
          { { S::down, 0 }, { S::down, 700 }, { S::down, 740 } },
          "on 72 @0" },
        { "each key's release waits on its own",
          { { S::down, 0, 72 }, { S::down, 10, 76 }, { S::up, 50, 72 }, { S::up, 60, 76 }, { S::timer, 80 }, { S::timer, 90 } },
          "on 72 @0, on 76 @10, off 72 @80, off 76 @90" },
        { "a second release of one key does not restart its hold-back",
          { { S::down, 0 }, { S::up, 100 }, { S::up, 120 }, { S::timer, 130 } },
          "on 72 @0, off 72 @130" },
        { "a key not held and a note out of range play and end nothing",
          { { S::up, 0 }, { S::timer, 100 }, { S::down, 10, 128 }, { S::down, 10, -1 }, { S::up, 20, 128 }, { S::timer, 100 } },
          "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (play (c.steps), c.heard);
    }
}

TEST (HeldKeyNotes, TheTimerIsDueAtTheEarliestWaitingReleaseAndTakeAllEndsEveryNote)
{
    ui::HeldKeyNotes keys;
    EXPECT_FALSE (keys.nextDueMs().has_value()) << "nothing waits, so no timer need run";

    keys.press (72);
    keys.press (76);
    keys.press (79);
    EXPECT_FALSE (keys.nextDueMs().has_value());

    // The later release is recorded first, so the expected 100 + holdBack shows that the earliest
    // time counts and not the first one entered.
    keys.release (76, 110.0);
    keys.release (72, 100.0);
    EXPECT_EQ (keys.nextDueMs(), 100.0 + holdBack);

    keys.press (72);
    EXPECT_EQ (keys.nextDueMs(), 110.0 + holdBack) << "a release taken back no longer falls due";

    // At this point 72 is held again, 76 is waiting for its release and 79 was never released, so
    // both states are covered.
    const auto all = keys.takeAll();
    EXPECT_EQ (all.count(), 3u);
    EXPECT_TRUE (all[72] && all[76] && all[79]) << "held and releasing notes alike";
    EXPECT_FALSE (keys.nextDueMs().has_value());
    EXPECT_TRUE (keys.takeDueReleases (1000.0).none());
    EXPECT_TRUE (keys.press (76)) << "after takeAll a key starts its note again";
}
