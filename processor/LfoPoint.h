#pragma once

/** One point of a drawn LFO shape. */
struct LfoPoint
{
    float x = 0.0f;       ///< position in the cycle, 0..1
    float y = 0.0f;       ///< value there; the default shape and the editor use -1..1
    float curve = 0.0f;   ///< bend of the segment ending here, -1..1; 0 is straight
};
