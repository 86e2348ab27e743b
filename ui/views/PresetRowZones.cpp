/*
 * Turns a click's x into a row action by testing zones from left to right, with a plain load for
 * whatever remains.
 */
#include "ui/views/PresetRowZones.h"

namespace ui
{
    PresetRowHit presetRowHitAt (float x, float listWidth) noexcept
    {
        const float o = listWidth - 10.0f;
        const float starsLeft = 0.6f * o;

        if (x <= 29.0f)
            return { PresetRowHit::Action::toggleFavourite, 0 };

        // For listWidth 510, o is 500 and the stars start at 300: x 333 gives 33 / 16 = 2, plus 1,
        // so 3 stars.
        if (x >= starsLeft && x < starsLeft + 80.0f)
            return { PresetRowHit::Action::rate, (int) ((x - starsLeft) / 16.0f) + 1 };

        if (x >= o - 120.0f && x < o - 90.0f)
            return { PresetRowHit::Action::loadAndAudition, 0 };

        return { PresetRowHit::Action::load, 0 };
    }
}
