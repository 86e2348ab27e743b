#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 2: a stereo chorus. Each channel writes its 50 ms line and then reads it at two
    taps swept in opposite phase by one sine LFO: tap 1 between 11 and 11 + 6 depth ms, tap 2
    between 15.07 and 15.07 + 6 depth ms, measured from the advanced write position. The right
    channel's LFO runs a quarter cycle ahead of the left one.
*/
class Chorus
{
public:
    /** Stores the rate and sizes both lines to 50 ms (zeros, write position 0). Message thread;
        allocates. */
    void prepare (float newSampleRate);

    /** Clears both lines; the LFO phase persists. Audio thread. */
    void reset() noexcept;

    /** Processes n samples (1 to kFxBlock) of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** Stands in for process over n samples of +0 in both channels while the module is at rest
        (every line and memory +0), where process would output +0: moves only what process
        would move (LFO phases, write positions) and returns true. Otherwise does nothing and
        returns false. Audio thread. */
    bool passSilence (int n, const FxContext& ctx) noexcept;

private:
    // settings
    float sampleRate = 48000.0f;

    // state: left and right line, LFO phase in 0..1
    std::array<DelayLine, 2> lines;
    float phase = 0.0f;
};

} // namespace tvl
