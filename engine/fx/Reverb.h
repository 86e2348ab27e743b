#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/DelayLineLanes.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 9: an algorithmic reverb. A mono pre-delay feeds four Schroeder all-pass
    diffusers in series and then an eight-line feedback delay network with a damping low-pass in
    every line and a Hadamard mixing matrix; lines 0 and 4 are slowly modulated to break up
    metallic ringing. Even lines make the left output and odd lines the right, and a mid/side
    width control narrows the image down to mono.

    The lengths are recomputed per block and read with interpolation, so moving the size while
    the tail rings bends its pitch instead of clicking. The eight lines run side by side as the
    lanes of one vector.
*/
class Reverb
{
public:
    /** Lines in the feedback network. */
    static constexpr int numLines = 8;

    /** Stores the rate and sizes every line to silence. Message thread; allocates. */
    void prepare (float newSampleRate);

    /** Silences every line; the damping memories and the LFO phase persist. Audio thread. */
    void reset() noexcept;

    /** Adds the reverb to n samples of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** Stands in for process over silence while the module is at rest, as Effects::passSilence
        states; true when it did. Audio thread. */
    bool passSilence (int n, const FxContext& ctx) noexcept;

private:
    // settings
    float sampleRate = 48000.0f;

    // state
    DelayLineLanes lines;   // lane j is line j
    DelayLine preDelay;
    std::array<DelayLine, 4> diffusers;
    std::array<float, numLines> damping {};
    float lfoPhase = 0.0f;
};

} // namespace tvl
