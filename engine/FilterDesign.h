#pragma once

#include <array>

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

/** Coefficients of one trapezoidal (zero-delay feedback) state-variable section. */
struct SvfCoeffs
{
    float g = 0.0f;             ///< integrator gain, tan (pi * f / sampleRate)
    float damping = 2.0f;       ///< 2 / Q; the band-pass output times this has unit gain at the centre
    float gPlusDamping = 2.0f;  ///< g + damping
    float norm = 1.0f;          ///< 1 / (1 + g * (g + damping)), the zero-delay feedback solution
};

/** Coefficients of the four-stage zero-delay feedback ladder. */
struct LadderCoeffs
{
    float G = 0.0f, G2 = 0.0f, G3 = 0.0f;  ///< one stage's gain g / (1 + g) and its powers
    float stateNorm = 1.0f;                ///< 1 / (1 + g), scales the stage memories' share of the output
    float feedback = 0.0f;                 ///< 4.2 * resonance
    float inputNorm = 1.0f;                ///< 1 / (1 + feedback * G^4)
    float makeup = 1.0f;                   ///< 1 + 0.5 * feedback, offsets the pass-band loss at high resonance
};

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

/** cutoffHz limited to 10 Hz .. 0.49 * sampleRate. Any thread. */
float clampCutoff (float cutoffHz, float sampleRate) noexcept;

/** resonance limited to 0..1. Any thread. */
float clampResonance (float resonance) noexcept;

/** Integrator gain tan (pi * cutoffHz / sampleRate) of a cutoff already clamped below Nyquist. Any thread. */
float integratorGain (float cutoffHz, float sampleRate) noexcept;

/** Damping of the state-variable types for resonance 0..1: 2 (Q 0.5) down to 0.02 (Q 100). Any thread. */
float svfDamping (float resonance) noexcept;

/** State-variable section for integrator gain g and a damping above 0. Any thread. */
SvfCoeffs designSvf (float g, float damping) noexcept;

/** Ladder for integrator gain g and resonance 0..1 (feedback 4.2 * resonance). Any thread. */
LadderCoeffs designLadder (float g, float resonance) noexcept;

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
