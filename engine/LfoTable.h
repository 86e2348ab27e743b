#pragma once

#include "engine/EngineConstants.h"

#include <atomic>

namespace tvl
{

/**
    The drawn shape of one LFO, double-buffered between the message thread (the writer) and the
    audio thread (the reader). The writer fills the half that `active` does not name and then
    publishes it; the reader loads `active` each time it evaluates the shape. Both sides use
    sequentially consistent order, because the writer pairs its store with a load of the engine's
    render counter (on x86 the load costs the same as an acquire load). The engine decides when
    the half switched away from may be rewritten.
*/
struct LfoTable
{
    /** Values -1..1 at x = i / kLfoTableSize; the active half is read by the audio thread. */
    float halves[2][kLfoTableSize] {};

    /** The half readers use, 0 or 1. Written by the message thread, read by the audio thread. */
    std::atomic<int> active { 1 };

    /** The half readers use now. Audio thread (or any thread). */
    const float* current() const noexcept { return halves[active.load (std::memory_order_seq_cst)]; }
};

} // namespace tvl
