#pragma once

#include "engine/dsp/LaneTaps.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"   // every lane helper is inlined, see LaneVector.h

namespace tvl
{

/**
    Eight DelayLines of one length side by side, one per lane, for a module whose lines always
    move together (a feedback network, a bank of strings). The eight samples of one push lie next
    to each other, so the lanes share one write position and a read fetches all eight from
    neighbouring memory, each lane at its own delay.

    Every lane gives the bits of a DelayLine fed the same pushes: a read does the same
    arithmetic, lane by lane. Valid reads as for DelayLine: 0 <= d < size, longer delays wrap.
*/
class DelayLineLanes
{
public:
    /** Resizes every lane to `numSamples` zeros and puts the write position at 0. Message
        thread; allocates. */
    void setSize (int numSamples)
    {
        assert (numSamples > 0);
        buffer.assign ((std::size_t) numSamples * kLanes, 0.0f);
        writePos = 0;
        zeroRun = numSamples;
    }

    /** Fills every lane with zeros; size and write position stay. Audio thread. */
    void clear() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        zeroRun = getSize();
    }

    /** Number of samples each lane holds; 0 before the first setSize. */
    int getSize() const noexcept { return (int) buffer.size() / kLanes; }

    /** Stores one sample per lane at the write position and advances it. Audio thread. */
    [[gnu::always_inline]] void push (Floats8 x) noexcept
    {
        assert (! buffer.empty());
        std::memcpy (buffer.data() + (std::size_t) writePos * kLanes, &x, sizeof (x));
        zeroRun = allPositiveZero (x) ? zeroRun + 1 : 0;

        if (++writePos == getSize())
            writePos = 0;
    }

    /** True when every lane holds only +0, as DelayLine::isSilent of all eight. Audio thread. */
    bool isSilent() const noexcept { return zeroRun >= (std::int64_t) getSize(); }

    /** The same as n pushes of +0 into silent lanes: only the write position moves. Audio thread. */
    void pushSilence (int n) noexcept
    {
        assert (isSilent() && n >= 0);

        if (! buffer.empty())
            writePos = (int) (((std::int64_t) writePos + n) % (std::int64_t) getSize());

        zeroRun += n;
    }

    /** Each lane `delaySamples` of that lane behind the write position, linearly interpolated,
        exactly as DelayLine::read. Audio thread. */
    [[gnu::always_inline]] Floats8 read (Floats8 delaySamples) const noexcept
    {
        return readFrom (writePos, delaySamples);
    }

    /** What read (delaySamples) will return after `ahead` more pushes (0 <= ahead < size), for a
        caller that reads a stretch of samples before pushing them: valid while every delay is at
        least ahead + 1 (rounded down), so that nothing read is among those pushes. Audio thread. */
    [[gnu::always_inline]] Floats8 readAhead (Floats8 delaySamples, int ahead) const noexcept
    {
        assert (ahead >= 0 && ahead < getSize());
        const int position = writePos + ahead;
        return readFrom (position >= getSize() ? position - getSize() : position, delaySamples);
    }

private:
    // DelayLine::read, lane by lane, from the write position `position`.
    [[gnu::always_inline]] Floats8 readFrom (int position, Floats8 delaySamples) const noexcept
    {
        assert (! buffer.empty());
        const int size = getSize();

        const LaneTaps taps = laneTaps ((float) position - delaySamples, size);
        Floats8 a, b;

        for (int lane = 0; lane < kLanes; ++lane)
        {
            a[lane] = buffer[(std::size_t) (taps.below[lane] * kLanes + lane)];
            b[lane] = buffer[(std::size_t) (taps.above[lane] * kLanes + lane)];
        }

        return a + (b - a) * taps.fraction;
    }


    [[gnu::always_inline]] static bool allPositiveZero (Floats8 x) noexcept
    {
        return ! anyLane ((Ints8) x);
    }

    // state
    std::vector<float> buffer;   // sample t of lane j at t * kLanes + j
    int writePos = 0;
    std::int64_t zeroRun = 0;   // pushes of +0 in every lane in a row since the last other value or clear
};

} // namespace tvl

#pragma GCC diagnostic pop
