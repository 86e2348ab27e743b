#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 10: a three-band equaliser, a low shelf at 120 Hz, a peak at "eq_mid_freq"
    (Q 0.8) and a high shelf at 7000 Hz (cookbook designs, shelf slope 1), in series on each
    channel with no dry/wet mix. The sections are redesigned only when one of the four values
    changes, and keep their memories through a redesign and through prepare.
*/
class Equaliser
{
public:
    /** Stores the rate and forgets the last design, so the next call designs for the new rate.
        Message thread. */
    void prepare (float newSampleRate) noexcept;

    /** Nothing to clear: the section memories persist by design. Audio thread. */
    void reset() noexcept {}

    /** Filters n samples of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

private:
    using Values = std::array<float, 4>;   // low gain, mid frequency, mid gain, high gain

    void design (const Values& values) noexcept;

    // settings
    float sampleRate = 48000.0f;

    // derived coefficients: the values of the last design; -1 is no valid mid frequency
    Values designedFor { -1.0f, -1.0f, -1.0f, -1.0f };

    // state: low shelf L, R, peak L, R, high shelf L, R
    std::array<Biquad, 6> sections;
};

} // namespace tvl
