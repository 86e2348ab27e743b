#pragma once

#include "engine/dsp/LaneVector.h"

#include <array>
#include <numbers>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"   // every lane helper is inlined, see LaneVector.h

namespace tvl
{

/** Lowest cutoff any filter type runs at, in Hz. */
inline constexpr float kMinCutoffHz = 10.0f;

/** Highest cutoff as a fraction of the sample rate. */
inline constexpr float kMaxCutoffRatio = 0.49f;

/** Formant frequencies in Hz (F1, F2, F3) of the five vowels the formant filter morphs through. */
inline constexpr std::array<std::array<float, 3>, 5> kVowelFormants { {
    { 730.0f, 1090.0f, 2440.0f },
    { 530.0f, 1840.0f, 2480.0f },
    { 270.0f, 2290.0f, 3010.0f },
    { 570.0f, 840.0f, 2410.0f },
    { 300.0f, 870.0f, 2240.0f },
} };

/** Weights of the formant filter's three band-passes in its output, and the gain of their sum. */
inline constexpr std::array<float, 3> kFormantWeights { 1.0f, 0.7f, 0.45f };
inline constexpr float kFormantGain = 1.6f;

/** Coefficient of the one-pole low-pass in the comb's feedback path: the damping of its echoes. */
inline constexpr float kCombDamping = 0.6f;

/** Share of the dry input and of the delayed line each in the comb's output. */
inline constexpr float kCombOutputShare = 0.5f;

/** Coefficients of one trapezoidal (zero-delay feedback) state-variable section, for one filter
    (float) or one per lane (Floats8). */
template <typename V>
struct BasicSvfCoeffs
{
    V g {};                         ///< integrator gain, tan (pi * f / sampleRate)
    V damping = V {} + 2.0f;        ///< 2 / Q; the band-pass output times this has unit gain at the centre
    V gPlusDamping = V {} + 2.0f;   ///< g + damping
    V norm = V {} + 1.0f;           ///< 1 / (1 + g * (g + damping)), the zero-delay feedback solution
};

using SvfCoeffs = BasicSvfCoeffs<float>;

/** Coefficients of the four-stage zero-delay feedback ladder, for one filter or one per lane. */
template <typename V>
struct BasicLadderCoeffs
{
    V G {}, G2 {}, G3 {};           ///< one stage's gain g / (1 + g) and its powers
    V stateNorm = V {} + 1.0f;      ///< 1 / (1 + g), scales the stage memories' share of the output
    V feedback {};                  ///< 4.2 * resonance
    V inputNorm = V {} + 1.0f;      ///< 1 / (1 + feedback * G^4)
    V makeup = V {} + 1.0f;         ///< 1 + 0.5 * feedback, offsets the pass-band loss at high resonance
};

using LadderCoeffs = BasicLadderCoeffs<float>;

/** Coefficients of the tanh drive in front of every filter type; the default leaves the input alone. */
struct DriveCoeffs
{
    float gain = 1.0f;       ///< 1 + 9 * drive^2
    float outputGain = 1.5f; ///< 1.5 / sqrt (gain)

    /** The stage runs only above unity gain, so drive 0 passes the input untouched. */
    bool isOn() const noexcept { return gain > 1.0f; }
};

/** Coefficients of the feedback comb. */
struct CombCoeffs
{
    float delaySamples = 2.0f;  ///< delay of the feedback path, fractional
    float feedback = 0.5f;      ///< 0.5 + 0.48 * resonance
};

/** The three parallel band-passes of the formant filter. */
using FormantCoeffs = std::array<SvfCoeffs, 3>;

/*  The design steps that also run on lanes (FilterLanes.cpp) are templates over float or Floats8,
    one sequence of plain operations, so a lane gives the bits of the float call. */

/** cutoffHz limited to 10 Hz .. 0.49 * sampleRate. Any thread. */
template <typename V>
[[gnu::always_inline]] inline V clampCutoff (V cutoffHz, V sampleRate) noexcept
{
    const V low = V {} + kMinCutoffHz;
    const V high = kMaxCutoffRatio * sampleRate;
    return cutoffHz < low ? low : (high < cutoffHz ? high : cutoffHz);
}

/** resonance limited to 0..1. Any thread. */
template <typename V>
[[gnu::always_inline]] inline V clampResonance (V resonance) noexcept
{
    const V low {}, high = V {} + 1.0f;
    return resonance < low ? low : (high < resonance ? high : resonance);
}

/** tan (x) for 0 <= x <= 0.49 pi, within 3e-7 relative of the exact tangent of x (a few
    float steps, far below anything audible in a cutoff), in plain arithmetic so that lanes
    run it too. Audio thread.

    Above pi / 4, tan x = cot (pi / 2 - x): the difference to the high part of pi / 2 is exact
    (Sterbenz) and the low part adds one rounding, so the short side keeps full precision even at
    0.49 pi. On 0..pi / 4 the Taylor series of sine to r^9 and cosine to r^10 leave under 3e-9;
    the rest of the bound is float rounding in the two polynomials and the quotient. */
template <typename V>
[[gnu::always_inline]] inline V tanBelowHalfPi (V x) noexcept
{
    constexpr float halfPiHigh = 0x1.921fb6p+0f;
    constexpr float halfPiLow = -0x1.777a5cp-25f;
    constexpr float quarterPi = 0x1.921fb6p-1f;

    const auto beyondQuarter = x > quarterPi;
    const V r = beyondQuarter ? (halfPiHigh - x) + halfPiLow : x;
    const V r2 = r * r;
    const V sine = r + r * r2 * (-1.0f / 6.0f + r2 * (1.0f / 120.0f + r2 * (-1.0f / 5040.0f + r2 * (1.0f / 362880.0f))));
    const V cosine = 1.0f + r2 * (-0.5f + r2 * (1.0f / 24.0f + r2 * (-1.0f / 720.0f + r2 * (1.0f / 40320.0f + r2 * (-1.0f / 3628800.0f)))));
    return beyondQuarter ? cosine / sine : sine / cosine;
}

/** Integrator gain tan (pi * cutoffHz / sampleRate) of a cutoff already clamped below Nyquist, through
    tanBelowHalfPi. Any thread. */
template <typename V>
[[gnu::always_inline]] inline V integratorGain (V cutoffHz, V sampleRate) noexcept
{
    return tanBelowHalfPi<V> (cutoffHz * std::numbers::pi_v<float> / sampleRate);
}

/** Damping of the state-variable types for resonance 0..1: 2 (Q 0.5) down to 0.02 (Q 100). Any thread. */
template <typename V>
[[gnu::always_inline]] inline V svfDamping (V resonance) noexcept
{
    return 2.0f - 1.98f * resonance;
}

/** State-variable section for integrator gain g and a damping above 0. Any thread. */
template <typename V>
[[gnu::always_inline]] inline BasicSvfCoeffs<V> designSvf (V g, V damping) noexcept
{
    const V gPlusDamping = g + damping;
    return { g, damping, gPlusDamping, 1.0f / (1.0f + g * gPlusDamping) };
}

/** Ladder for integrator gain g and resonance 0..1 (feedback 4.2 * resonance). Any thread. */
template <typename V>
[[gnu::always_inline]] inline BasicLadderCoeffs<V> designLadder (V g, V resonance) noexcept
{
    BasicLadderCoeffs<V> c;
    c.G = g / (g + 1.0f);
    c.G2 = c.G * c.G;
    c.G3 = c.G2 * c.G;
    c.stateNorm = 1.0f / (1.0f + g);
    c.feedback = 4.2f * resonance;
    c.inputNorm = 1.0f / (1.0f + c.feedback * c.G2 * c.G2);
    c.makeup = 1.0f + 0.5f * c.feedback;
    return c;
}

/** Drive stage; drive is deliberately unclamped, modulation may push it past 1. Any thread. */
DriveCoeffs designDrive (float drive) noexcept;

/** Comb tuned to a clamped cutoff, for resonance 0..1: a delay of sampleRate / cutoff samples, clamped by
    clampCombDelay so the interpolated read stays inside the line. Any thread. */
CombCoeffs designComb (float cutoffHz, float resonance, float sampleRate, int lineLength) noexcept;

/** A comb delay kept within 2 and lineLength - 3 samples. Any thread. */
float clampCombDelay (float delaySamples, int lineLength) noexcept;

/** Formant bands for a clamped cutoff and resonance 0..1: 20 Hz selects vowel 0, 20 kHz vowel 4, logarithmically in
    between, each band's frequency held at or below 0.45 * sampleRate. Any thread. */
FormantCoeffs designFormant (float cutoffHz, float resonance, float sampleRate) noexcept;

/** Samples in each comb line at sampleRate: the longest comb period, 1/15 s, plus 4. Any thread. */
int combLineLength (float sampleRate) noexcept;

} // namespace tvl

#pragma GCC diagnostic pop
