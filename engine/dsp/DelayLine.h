#pragma once

#include "engine/dsp/LaneTaps.h"
#include "engine/dsp/Silence.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"   // the lane read is inlined, see LaneVector.h

namespace tvl
{

/** Whole samples in `seconds` at `sampleRate`: the product in single precision, truncated toward
    zero (so 2.6 s at 48000 Hz is 124799). Any thread. */
int samplesIn (float seconds, float sampleRate) noexcept;

/** Length of an effect delay line that holds `seconds`: samplesIn plus 4 guard samples
    (124803 for 2.6 s at 48000 Hz). Any thread. */
int delayLineLength (float seconds, float sampleRate) noexcept;

/**
    A circular line of floats with a linearly interpolated read.

    The length is set exactly (effect lines are not powers of two: their lengths are part of the
    sound), so reads wrap with a conditional subtraction instead of a mask. A read `d` samples
    behind the write position is valid for 0 <= d < size; a longer delay wraps around the line.
*/
class DelayLine
{
public:
    /** Resizes to `numSamples` zeros and puts the write position at 0. Message thread; allocates. */
    void setSize (int numSamples);

    /** Fills the line with zeros; size and write position stay. Audio thread. */
    void clear() noexcept;

    /** Number of samples the line holds; 0 before the first setSize. */
    int getSize() const noexcept { return (int) buffer.size(); }

    /** Position at which the next sample will be written. */
    int getWritePosition() const noexcept { return writePos; }

    /** Stores `x` at the write position and advances it, wrapping at the size. Audio thread. */
    void push (float x) noexcept
    {
        assert (! buffer.empty());
        buffer[(std::size_t) writePos] = x;
        zeroRun = isPositiveZero (x) ? zeroRun + 1 : 0;

        if (++writePos == (int) buffer.size())
            writePos = 0;
    }

    /** True when every sample of the line is +0 (the last getSize() pushes were, or it was
        cleared since), so every read returns +0. Audio thread. */
    bool isSilent() const noexcept { return zeroRun >= (std::int64_t) buffer.size(); }

    /** The same as n pushes of +0 into a silent line: only the write position moves. Audio thread. */
    void pushSilence (int n) noexcept
    {
        assert (isSilent() && n >= 0);

        if (! buffer.empty())
            writePos = (int) (((std::int64_t) writePos + n) % (std::int64_t) buffer.size());

        zeroRun += n;
    }

    /** The line `delaySamples` behind the write position, linearly interpolated between the two
        neighbouring samples (single precision throughout). The sample pushed k pushes ago lies at
        a delay of k: a read after pushing the current input finds it at a delay of 1, a read
        before the push finds the previous input there. Audio thread. */
    float read (float delaySamples) const noexcept
    {
        assert (! buffer.empty());
        const int size = (int) buffer.size();

        float p = (float) writePos - delaySamples;

        while (p < 0.0f)
            p += (float) size;

        int i = (int) p;
        const float frac = p - (float) i;

        // p can round up to size itself, and only an unclamped negative delay can go further.
        if (i >= size)
            i %= size;

        const int j = (i + 1 == size) ? 0 : i + 1;
        const float a = buffer[(std::size_t) i];
        return a + (buffer[(std::size_t) j] - a) * frac;
    }

    /** Eight reads of a run of samples at once: lane k is what read (delaySamples[k]) will
        return after ahead + k more pushes (ahead + 7 < size), the same bits. For a caller that
        reads a stretch before pushing it: valid while every delay is at least ahead + k + 1
        (rounded down) in its lane, so that nothing read is among those pushes. Audio thread. */
    [[gnu::always_inline]] Floats8 readRun (Floats8 delaySamples, int ahead) const noexcept
    {
        assert (! buffer.empty() && ahead >= 0 && ahead + kLanes <= (int) buffer.size());
        const int size = (int) buffer.size();

        const Ints8 position = writePos + ahead + Ints8 { 0, 1, 2, 3, 4, 5, 6, 7 };
        const Floats8 p = __builtin_convertvector (position >= size ? position - size : position, Floats8) - delaySamples;
        const LaneTaps taps = laneTaps (p, size);
        Floats8 a, b;

        for (int lane = 0; lane < kLanes; ++lane)
        {
            a[lane] = buffer[(std::size_t) taps.below[lane]];
            b[lane] = buffer[(std::size_t) taps.above[lane]];
        }

        return a + (b - a) * taps.fraction;
    }

private:

    // state
    std::vector<float> buffer;
    int writePos = 0;
    std::int64_t zeroRun = 0;   // pushes of +0 in a row since the last other value or clear
};

} // namespace tvl

#pragma GCC diagnostic pop
