#pragma once

#include "engine/fx/SweptLinePair.h"

namespace tvl
{

/**
    Effect module 3: a stereo flanger. Each channel reads its 20 ms line before writing, at a delay
    swept by a raised-cosine LFO from 0.5 ms plus one sample up to 0.5 + 6 depth ms plus one
    sample, and writes tanh(feedback tap + input) back, so the loop stays within +-1 at any
    feedback. The wet signal is the tap averaged with the input (a comb); the right channel's LFO
    runs a quarter cycle ahead.
*/
class Flanger : public SweptLinePair
{
public:
    /** A flanger on 20 ms lines; prepare sizes them. */
    Flanger() noexcept;

    /** Processes n samples (1 to kFxBlock) of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;
};

} // namespace tvl
