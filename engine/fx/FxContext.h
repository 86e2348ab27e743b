#pragma once

#include "engine/dsp/LaneVector.h"
#include "params/FxRegistry.h"

#include <array>

namespace tvl
{

/** Samples per effect block: the engine hands the rack its mix in blocks of at most this many
    samples, with the effect modulation and the beat updated per block. */
inline constexpr int kFxBlock = 64;

/** One effect block of samples with room beyond it for the lanes of a last vector. */
using FxPassBuffer = std::array<float, kFxBlock + kLanes>;

/**
    What the engine hands the effects rack with every effect block: the effective values of the
    67 effect parameters and the musical context. Built by the engine for each block and read
    only during that block's `process` call.
*/
struct FxContext
{
    const float* fxValues = nullptr;   ///< 67 effective values by FxField, modulation applied, each within its range
    float sampleRate = 48000.0f;       ///< the engine's rate in Hz (the modules use their own prepared rate)
    float bpm = 120.0f;                ///< tempo in beats per minute
    const int* notes = nullptr;        ///< held MIDI notes, newest first
    int noteCount = 0;                 ///< valid entries in notes, 0 to 8
    bool playing = false;              ///< the host transport is playing
    double beat = 0.0;                 ///< quarter-note position at the block's first sample

    /** The effective value of one effect field; choices arrive as indices, switches as 0 or 1. */
    float value (FxField field) const noexcept { return fxValues[(int) field]; }
};

} // namespace tvl
