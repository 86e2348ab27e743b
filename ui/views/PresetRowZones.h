#pragma once

namespace ui
{
    /** What a click on a preset row does, by where it falls. */
    struct PresetRowHit
    {
        enum class Action { toggleFavourite, rate, load, loadAndAudition };

        Action action = Action::load;
        int stars = 0;   ///< the rating a rate click sets, 1 to 5; 0 for other actions
    };

    /** The action of a click at x within a row of a preset list listWidth wide. The zones follow
        the row's drawing, measured from o = listWidth - 10: the favourite star up to x 29, the five
        16-pixel stars from 0.6 o, the play button from o - 120 to o - 90. Pure. */
    PresetRowHit presetRowHitAt (float x, float listWidth) noexcept;
}
