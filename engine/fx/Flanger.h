#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 3: a stereo flanger. Each channel reads its 20 ms line before writing, at a delay
    swept by a raised-cosine LFO from 0.5 ms plus one sample up to 0.5 + 6 depth ms plus one
    sample, and writes tanh(feedback tap + input) back, so the loop stays within +-1 at any
    feedback. The wet signal is the tap averaged with the input (a comb); the right channel's LFO
    runs a quarter cycle ahead.
*/
class Flanger
{
public:
    /** Stores the rate and sizes both lines to 20 ms (zeros, write position 0). Message thread;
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
