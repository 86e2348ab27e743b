#include "engine/dsp/SineApprox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

TEST (SineApprox, StaysWithinItsStatedErrorOverADenseSweep)
{
    double worst = 0.0;

    const auto check = [&worst] (float turns)
    {
        // The whole turns go exactly in double too, so the reference carries no reduction error.
        const double exact = std::sin (2.0 * std::numbers::pi * std::remainder ((double) turns, 1.0));
        worst = std::max (worst, std::abs ((double) tvl::sinOfTurns (turns) - exact));
    };

    // Two turns each way, evenly.
    constexpr int steps = 1 << 22;
    for (int i = 0; i <= steps; ++i)
        check (-2.0f + 4.0f * (float) i / (float) steps);

    // Every float around the worst case over all floats of a turn (2.11e-7 near 0.2461).
    for (float t = 0.2455f; t < 0.2467f; t = std::nextafter (t, 1.0f))
        check (t);

    // Far out, where a turn's fraction is coarse but still reduces exactly.
    for (int k = 0; k < 64; ++k)
        check (1048576.0f + 0.125f * (float) k);

    EXPECT_LT (worst, 2.2e-7);
}
