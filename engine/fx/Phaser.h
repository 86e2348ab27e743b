#pragma once

#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 4: a six-stage stereo phaser. Each channel runs its input plus the saturated
    output of the last sample (times feedback) through six identical first-order all-passes whose
    -90 degree point sweeps from 220 Hz up to 4.5 depth octaves above it (at most 0.45 of the
    rate). The coefficients are held for 16 samples; the right channel's LFO runs a quarter cycle
    ahead.
*/
class Phaser
{
public:
    /** All-pass stages per channel. */
    static constexpr int numStages = 6;

    /** Samples for which a coefficient is held; a new one is also taken at every call's start. */
    static constexpr int coefficientHold = 16;

    /** Stores the rate. Message thread. */
    void prepare (float newSampleRate) noexcept;

    /** Nothing to clear: stage memories, feedback and phase persist by design. Audio thread. */
    void reset() noexcept {}

    /** Processes n samples (1 to kFxBlock) of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** Stands in for process over silence while the module is at rest, as Effects::passSilence
        states, moving the LFO phase; true when it did. Audio thread. */
    bool passSilence (int n, const FxContext& ctx) noexcept;

    /** Frequency in Hz where each stage passes -90 degrees for an LFO angle in radians:
        220 2^((0.5 sin(angle) + 0.5) depth 4.5), at most 0.45 of the rate. Any thread. */
    static float sweepHz (float angle, float depth, float sampleRate) noexcept;

private:
    // settings
    float sampleRate = 48000.0f;

    // state: per channel the stage memories and the saturated last output, LFO phase in 0..1
    std::array<std::array<float, numStages>, 2> stages {};
    std::array<float, 2> feedback {};
    float phase = 0.0f;
};

} // namespace tvl
