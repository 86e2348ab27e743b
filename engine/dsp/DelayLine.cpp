/*
 * Converts seconds to line lengths, and sizes or clears the circular line with zeroRun set to its
 * full length, so isSilent holds straight after either call.
 */
#include "engine/dsp/DelayLine.h"

#include <algorithm>

namespace tvl
{

int samplesIn (float seconds, float sampleRate) noexcept
{
    // The product must stay a float: in double, 2.6 * 48000 truncates to 124800, not 124799.
    const float product = seconds * sampleRate;
    return (int) product;
}

int delayLineLength (float seconds, float sampleRate) noexcept
{
    return samplesIn (seconds, sampleRate) + 4;
}

void DelayLine::setSize (int numSamples)
{
    assert (numSamples > 0);
    buffer.assign ((std::size_t) numSamples, 0.0f);
    writePos = 0;
    zeroRun = numSamples;
}

void DelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    // writePos can stay, since every position now holds the same zero.
    zeroRun = (std::int64_t) buffer.size();
}

} // namespace tvl
