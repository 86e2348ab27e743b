#pragma once

#include "engine/voice/Warp.h"
#include "engine/dsp/LaneVector.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tvl
{

/** Phase increments of the unison copies, cycles per sample; entries past the copy count are 0. */
using CopyIncrements = std::array<double, kMaxUnison>;

namespace phaselanes
{

[[gnu::always_inline]] inline Doubles4 loadDoubles (const double* p) noexcept
{
    Doubles4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

[[gnu::always_inline]] inline void storeDoubles (double* p, Doubles4 v) noexcept
{
    std::memcpy (p, &v, sizeof (v));
}

// phase += increment, minus 1 where it reached 1, in four lanes.
[[gnu::always_inline]] inline Doubles4 advance (Doubles4 phase, Doubles4 increment) noexcept
{
    const Doubles4 next = phase + increment;
    const Longs4 wrapped = next >= Doubles4 { 1.0, 1.0, 1.0, 1.0 };
    return next - (Doubles4) (wrapped & (Longs4) Doubles4 { 1.0, 1.0, 1.0, 1.0 });
}

} // namespace phaselanes

/** Writes each copy's read phase for n samples (at most kRenderStep) into its row (copy i,
    sample j at [i * kRenderStep + j]) and advances the stored phase: phase += increment, minus 1
    when it reached 1; an increment of 1 or more (multiWrap) may pass several wraps and subtracts
    the whole part instead. Copies beyond numCopies keep their phases. The reference for
    `advancePhasesInLanes`. Audio thread. */
template <bool multiWrap>
[[gnu::always_inline]] inline void advancePhasesCopyByCopy (std::array<double, kMaxUnison>& phases,
                                                            const CopyIncrements& increments,
                                                            CopyRows& rows, int numCopies, int n) noexcept
{
    for (int i = 0; i < numCopies; ++i)
    {
        double phase = phases[(std::size_t) i];
        const double increment = increments[(std::size_t) i];

        for (int j = 0; j < n; ++j)
        {
            rows[(std::size_t) (i * kRenderStep + j)] = (float) phase;
            phase += increment;

            if (phase >= 1.0)
                phase -= multiWrap ? std::floor (phase) : 1.0;
        }

        phases[(std::size_t) i] = phase;
    }
}

/** The same for increments below 1, with eight copies in the lanes of a vector: the phases of
    eight copies advance together in double precision, exactly as copy by copy, and each block of
    eight samples is transposed into the copies' rows. Rows from numCopies up to the next
    multiple of 8 receive phases that advance by their increments (0 there) and are not used.
    Audio thread. */
[[gnu::always_inline]] inline void advancePhasesInLanes (std::array<double, kMaxUnison>& phases,
                                                         const CopyIncrements& increments,
                                                         CopyRows& rows, int numCopies, int n) noexcept
{
    using namespace phaselanes;
    static_assert (kMaxUnison % kLanes == 0 && kRenderStep % kLanes == 0);

    for (int first = 0; first < numCopies; first += kLanes)
    {
        Doubles4 low = loadDoubles (phases.data() + first), high = loadDoubles (phases.data() + first + 4);
        const Doubles4 incLow = loadDoubles (increments.data() + first), incHigh = loadDoubles (increments.data() + first + 4);
        Doubles4 advancedLow = low, advancedHigh = high;
        Floats8 block[kRenderStep];

        // Whole blocks of eight samples are transposed; the phases past n land in row entries
        // nobody reads, and the stored phase is taken after sample n.
        const int padded = (n + kLanes - 1) / kLanes * kLanes;

        for (int j = 0; j < padded; ++j)
        {
            block[j] = narrow ({ low, high });
            low = advance (low, incLow);
            high = advance (high, incHigh);

            if (j == n - 1)
            {
                advancedLow = low;
                advancedHigh = high;
            }
        }

        // Lanes past the copy count keep their phases, chosen through a mask so that the eight
        // go back in two plain stores rather than a copy of variable length.
        const Longs4 lane = Longs4 { 0, 1, 2, 3 } + first;
        const Longs4 inUseLow = lane < numCopies, inUseHigh = lane + 4 < numCopies;
        const Doubles4 keptLow = loadDoubles (phases.data() + first), keptHigh = loadDoubles (phases.data() + first + 4);
        storeDoubles (phases.data() + first, (Doubles4) ((inUseLow & (Longs4) advancedLow) | (~inUseLow & (Longs4) keptLow)));
        storeDoubles (phases.data() + first + 4, (Doubles4) ((inUseHigh & (Longs4) advancedHigh) | (~inUseHigh & (Longs4) keptHigh)));

        for (int j0 = 0; j0 < padded; j0 += kLanes)
        {
            transposeLanes (block + j0);

            for (int lane = 0; lane < kLanes; ++lane)
                storeLanes (rows.data() + (first + lane) * kRenderStep + j0, block[j0 + lane]);
        }
    }
}

} // namespace tvl

#pragma GCC diagnostic pop
