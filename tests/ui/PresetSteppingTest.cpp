/*
 * Checks which preset stepTarget picks one step forward or back in a filtered list, wrapping at
 * both ends.
 */
#include "ui/views/PresetStepping.h"

#include <gtest/gtest.h>

#include <string>

TEST (PresetStepping, StepsWrapAndStartAtAnEndWhenTheCurrentPresetIsNotListed)
{
    // The values are preset numbers, not positions: from 30, +1 wraps to 7 and -1 gives 12.
    const std::vector<int> list { 7, 12, 30 };

    struct Case { int current, direction, expect; };
    const Case cases[] {
        { 30, +1, 7 },  { 30, -1, 12 },
        { 7,  -1, 30 }, { 7,  +1, 12 },
        { -1, +1, 7 },  { -1, -1, 30 },
        { 99, +1, 7 },  { 99, -1, 30 },   // filtered out
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.current) + " " + std::to_string (c.direction));
        EXPECT_EQ (ui::stepTarget (list, c.current, c.direction), c.expect);
    }

    // A lone preset steps to itself; an empty list gives -1.
    EXPECT_EQ (ui::stepTarget ({ 5 }, 5, +1), 5);
    EXPECT_EQ (ui::stepTarget ({}, 5, +1), -1);
    EXPECT_EQ (ui::stepTarget ({}, -1, -1), -1);
}
