#pragma once

#include <cstdint>

namespace tvl
{

/** Voices the engine owns. */
inline constexpr int kNumVoices = 16;

/** Samples per control step: modulation, LFOs, glide and filter coefficients update once per step. */
inline constexpr int kRenderStep = 16;

/** The most unison copies a wavetable oscillator plays. */
inline constexpr int kMaxUnison = 16;

/** Points of a drawn LFO shape, sampled at x = i / kLfoTableSize. */
inline constexpr int kLfoTableSize = 256;

/** What a DSP unit is prepared for; mirrors juce::dsp::ProcessSpec so the shell converts it in one line. */
struct ProcessSpec
{
    double sampleRate = 48000.0;         ///< in Hz
    std::uint32_t maximumBlockSize = 0;  ///< the most samples one call will process
    std::uint32_t numChannels = 0;       ///< channels the unit will see
};

} // namespace tvl
