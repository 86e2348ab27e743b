#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 5: a dimension effect. Six voices, each a tap swept upwards from its own base
    delay (8 ms to 22 ms in steps of 2.8 ms) by 0.5 to 4.5 ms with detune, each at its own LFO rate
    (0.70 to 1.35 times the rate); even voices read the left line into the left sum, odd voices
    the right line into the right sum. Each sum then feeds the other channel through a cross delay
    of up to 20 ms (into the left) or 17 ms (into the right), at a level of up to 0.6, both set by
    size. All taps are read after the current input is written.
*/
class Hyper
{
public:
    /** Number of swept voices. */
    static constexpr int numVoices = 6;

    /** Stores the rate and sizes the 60 ms input lines and the 30 ms cross lines (zeros, write
        position 0). Message thread; allocates. */
    void prepare (float newSampleRate);

    /** Clears every line and spreads the voice phases over sixths of a cycle. Audio thread. */
    void reset() noexcept;

    /** Processes n samples (1 to kFxBlock) of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** Stands in for process over silence while the module is at rest, as Effects::passSilence
        states; true when it did. Audio thread. */
    bool passSilence (int n, const FxContext& ctx) noexcept;

private:
    struct Voices
    {
        std::array<float, numVoices> increments, baseDelays;
        float swing, crossDelayIntoLeft, crossDelayIntoRight, crossLevel, mix;
    };

    void runPass (const Voices& s, float* left, float* right, int n) noexcept;

    // settings
    float sampleRate = 48000.0f;

    // state: input lines and cross lines (left, right), voice LFO phases in 0..1
    std::array<DelayLine, 2> lines;
    std::array<DelayLine, 2> crossLines;
    std::array<float, numVoices> phases {};
};

} // namespace tvl
