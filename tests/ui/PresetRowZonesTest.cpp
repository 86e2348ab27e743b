/*
 * Walks a click's x position across a preset row and checks which action presetRowHitAt reports,
 * plus the star count when that action is a rating. The positions sit close to both sides of the
 * zone edges, where an off-by-one shows.
 */
#include "ui/views/PresetRowZones.h"

#include <gtest/gtest.h>

TEST (PresetRowZones, ClickZonesFollowTheRowsDrawing)
{
    using Action = ui::PresetRowHit::Action;
    // Five stars share 80 units, so each is 16 wide: 553.0 is still star 1, 554.0 is past 553.6
    // and gives star 2. Outside the rating zone stars is 0.
    struct Case { float x; Action action; int stars; };

    // A list 906 wide: o = 896, the stars from 537.6 to 617.6, the play button from 776 to 806.
    const Case cases[] = {
        { 0.0f,    Action::toggleFavourite, 0 },
        { 29.0f,   Action::toggleFavourite, 0 },
        { 29.5f,   Action::load,            0 },
        { 537.5f,  Action::load,            0 },
        { 537.7f,  Action::rate,            1 },
        { 553.0f,  Action::rate,            1 },
        { 554.0f,  Action::rate,            2 },
        { 575.0f,  Action::rate,            3 },
        { 617.5f,  Action::rate,            5 },
        { 618.0f,  Action::load,            0 },
        { 775.9f,  Action::load,            0 },
        { 776.0f,  Action::loadAndAudition, 0 },
        { 805.9f,  Action::loadAndAudition, 0 },
        { 806.0f,  Action::load,            0 },
        { 905.0f,  Action::load,            0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const auto hit = ui::presetRowHitAt (c.x, 906.0f);
        EXPECT_EQ (hit.action, c.action);
        EXPECT_EQ (hit.stars, c.stars);
    }
}
