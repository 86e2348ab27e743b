#pragma once

#include "engine/dsp/LaneVector.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"   // every lane helper is inlined, see LaneVector.h

namespace tvl
{

/** Where eight read positions fall in a ring of samples: the sample at or below each, the one
    after it (wrapping to 0) and the fraction between them. */
struct LaneTaps
{
    Ints8 below, above;
    Floats8 fraction;
};

/** The taps of positions p (at least -size) in a ring of size samples, lane by lane the same
    arithmetic as DelayLine::read. Audio thread. */
[[gnu::always_inline]] inline LaneTaps laneTaps (Floats8 p, int size) noexcept
{
    while (anyLane (p < 0.0f))
        p = p < 0.0f ? p + (float) size : p;

    Ints8 i = __builtin_convertvector (p, Ints8);
    const Floats8 fraction = p - __builtin_convertvector (i, Floats8);

    // p can round up to size itself, and only an unclamped negative delay can go further.
    if (anyLane (i >= size))
        i = i >= size ? i % size : i;

    return { i, i + 1 == size ? Ints8 {} : i + 1, fraction };
}

} // namespace tvl

#pragma GCC diagnostic pop
