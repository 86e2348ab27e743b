#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/**
    Effect module 11: a compressor in two modes sharing one set of parameters.

    Clean: a single-band peak compressor, 4:1 above a threshold of -36 dB times the amount.
    Ott: three bands split at 120 Hz and 2500 Hz (fourth-order Linkwitz-Riley: two Butterworth
    sections per slope), each compressed downwards above -30 dB and upwards between -80 and -42 dB.
    Both modes are stereo-linked and end in a make-up gain and a dry/wet mix.
*/
class Compressor
{
public:
    /** Ott's ratios for an amount 0..1, as fractions of the excess removed, and the boost limit. */
    struct OttCurve
    {
        float down;      ///< 1 - 1 / (1 + 7 amount): ratio 1 to 8 above -30 dB
        float up;        ///< 1 - 1 / (1 + 3 amount): ratio 1 to 4 below -42 dB
        float boostDb;   ///< 20 amount: the most a quiet band is lifted
    };

    /** Designs the crossover sections for the rate, keeping their memories. Message thread. */
    void prepare (float newSampleRate) noexcept;

    /** Nothing to clear: envelopes and crossover memories persist by design. Audio thread. */
    void reset() noexcept {}

    /** Compresses n samples of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** Clean mode's gain in dB for an envelope level: three quarters of the excess over the
        threshold -36 amount dB is removed. Any thread. */
    static float cleanGainDb (float levelDb, float amount) noexcept;

    /** Ott's curve for an amount 0..1. Any thread. */
    static OttCurve ottCurve (float amount) noexcept;

    /** Ott's gain in dB for one band's envelope level: downwards above -30 dB, upwards (at most
        the boost limit) below -42 dB and above -80 dB, 0 between and below. Any thread. */
    static float ottGainDb (float levelDb, const OttCurve& curve) noexcept;

private:
    struct Times
    {
        float attackCoeff, releaseCoeff;
    };

    void processClean (float* left, float* right, int n, float amount, Times times, float makeUp, float mix) noexcept;
    void processOtt (float* left, float* right, int n, float amount, Times times, float makeUp, float mix) noexcept;

    // settings
    float sampleRate = 48000.0f;

    // state: envelope followers (clean and ott's low band share entry 0, then ott's mid and high)
    std::array<float, 3> envelopes {};

    // derived coefficients and state: 0-3 low-pass 120 Hz, 4-7 high-pass 120 Hz, 8-11 low-pass
    // 2500 Hz, 12-15 high-pass 2500 Hz; within each group left first, left second, right first,
    // right second stage
    std::array<Biquad, 16> crossovers;
};

} // namespace tvl
