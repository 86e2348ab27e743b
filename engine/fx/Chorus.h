#pragma once

#include "engine/fx/SweptLinePair.h"

namespace tvl
{

/**
    Effect module 2: a stereo chorus. Each channel writes its 50 ms line and then reads it at two
    taps swept in opposite phase by one sine LFO: tap 1 between 11 and 11 + 6 depth ms, tap 2
    between 15.07 and 15.07 + 6 depth ms, measured from the advanced write position. The right
    channel's LFO runs a quarter cycle ahead of the left one.
*/
class Chorus : public SweptLinePair
{
public:
    /** A chorus on 50 ms lines; prepare sizes them. */
    Chorus() noexcept;

    /** Processes n samples (1 to kFxBlock) of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;
};

} // namespace tvl
