#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 8: a stereo echo, tempo-synced or free, with optional ping-pong routing.

    The feedback passes a band-pass (the tone low-pass, then a 90 Hz high-pass) and a tanh
    saturation, so each repeat is darker than the last and the loop stays bounded at any
    feedback; the first echo is a clean copy. A change of time glides with an 80 ms time
    constant instead of jumping, bending the pitch of the echoes in flight.
*/
class Delay
{
public:
    /** Stores the rate and sizes both lines to 2.6 seconds of silence. Message thread; allocates. */
    void prepare (float newSampleRate);

    /** Silences the lines and forgets the delay time, so the next block starts at its target
        without gliding; the filter memories persist. Audio thread. */
    void reset() noexcept;

    /** Echoes n samples of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** Stands in for process over silence while the module is at rest, as Effects::passSilence
        states, moving the gliding delay time and the write positions; true when it did. Audio thread. */
    bool passSilence (int n, const FxContext& ctx) noexcept;

private:
    float targetDelaySamples (const FxContext& ctx) const noexcept;

    // settings
    float sampleRate = 48000.0f;

    // state: per channel (left, right)
    std::array<DelayLine, 2> lines;
    std::array<float, 2> toneLowPass {};
    std::array<float, 2> bassLowPass {};   // subtracted from the tone low-pass: a 90 Hz high-pass
    float delaySamples = 0.0f;             // smoothed, shared by both channels; 0 means not yet set
};

} // namespace tvl
