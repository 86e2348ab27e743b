#pragma once

#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 6: a single-sideband frequency shifter. Two chains of four second-order
    all-passes (in z^-2) split the input into a pair that, with chain A delayed by one sample,
    stays a quarter cycle apart across the audio band; multiplying the pair by a quadrature
    oscillator and summing moves every component up by the shift (down for a negative shift) with
    the mirror image strongly suppressed. The saturated output is fed back into the chains.
*/
class FreqShifter
{
public:
    /** Sections per all-pass chain. */
    static constexpr int numSections = 4;

    /** Stores the rate. Message thread. */
    void prepare (float newSampleRate) noexcept;

    /** Nothing to clear: chain memories, feedback and phase persist by design. Audio thread. */
    void reset() noexcept {}

    /** Processes n samples (1 to kFxBlock) of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** Stands in for process over silence while the module is at rest (every memory +0, the fed-back
        sample either zero), as Effects::passSilence states, moving the oscillator phase and the sign
        of the fed-back zero; true when it did. Audio thread. */
    bool passSilence (int n, const FxContext& ctx) noexcept;

private:
    /** One section's last two inputs and last two outputs. */
    struct Section
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    using Chain = std::array<Section, numSections>;

    static float runChain (Chain& chain, const std::array<float, numSections>& coeffs, float x) noexcept;

    // settings
    float sampleRate = 48000.0f;

    // state per channel: both chains, chain A's output of the previous sample, the saturated last
    // output; the oscillator phase in 0..1 shared by both channels
    std::array<Chain, 2> chainA {}, chainB {};
    std::array<float, 2> delayed {};
    std::array<float, 2> feedback {};
    float phase = 0.0f;
};

} // namespace tvl
