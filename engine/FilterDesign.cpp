/*
 * Converts cutoff, resonance and drive into the coefficients of each filter structure. The
 * functions keep no state, so their results depend on the arguments alone. Cutoff and resonance
 * are expected to be clamped first, and integratorGain then supplies the g that designSvf and
 * designLadder take. The formant design makes those two steps itself for each band.
 */
#include "engine/FilterDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tvl
{

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
}

float clampCutoff (float cutoffHz, float sampleRate) noexcept
{
    // The tangent grows without bound towards half the sample rate; stopping at 0.49 keeps g near
    // 31.8 at most.
    return std::clamp (cutoffHz, kMinCutoffHz, kMaxCutoffRatio * sampleRate);
}

float clampResonance (float resonance) noexcept
{
    return std::clamp (resonance, 0.0f, 1.0f);
}

float integratorGain (float cutoffHz, float sampleRate) noexcept
{
    return std::tan (cutoffHz * kPi / sampleRate);
}

float svfDamping (float resonance) noexcept
{
    return 2.0f - 1.98f * resonance;
}

SvfCoeffs designSvf (float g, float damping) noexcept
{
    const float gPlusDamping = g + damping;
    return { g, damping, gPlusDamping, 1.0f / (1.0f + g * gPlusDamping) };
}

LadderCoeffs designLadder (float g, float resonance) noexcept
{
    LadderCoeffs c;
    c.G = g / (g + 1.0f);
    c.G2 = c.G * c.G;
    c.G3 = c.G2 * c.G;
    c.stateNorm = 1.0f / (1.0f + g);
    c.feedback = 4.2f * resonance;
    // G2 * G2 is the gain through all four stages. With g = 1 and resonance 1, G is 0.5, feedback
    // 4.2 and inputNorm 1 / 1.2625, about 0.79.
    c.inputNorm = 1.0f / (1.0f + c.feedback * c.G2 * c.G2);
    c.makeup = 1.0f + 0.5f * c.feedback;
    return c;
}

DriveCoeffs designDrive (float drive) noexcept
{
    const float gain = 9.0f * drive * drive + 1.0f;
    return { gain, 1.5f / std::sqrt (gain) };
}

float clampCombDelay (float delaySamples, int lineLength) noexcept
{
    // The upper limit is applied last, so it wins over the minimum of 2 on a line shorter than 5.
    return std::min (std::max (delaySamples, 2.0f), (float) (lineLength - 3));
}

CombCoeffs designComb (float cutoffHz, float resonance, float sampleRate, int lineLength) noexcept
{
    return { clampCombDelay (sampleRate / cutoffHz, lineLength), 0.48f * resonance + 0.5f };
}

FormantCoeffs designFormant (float cutoffHz, float resonance, float sampleRate) noexcept
{
    // The three decades from 20 Hz to 20 kHz spread evenly over the four gaps between the vowels.
    const float position = std::clamp (std::log (cutoffHz / 20.0f) / std::log (1000.0f), 0.0f, 1.0f) * 4.0f;
    // Position 4 must stay in row 3 with frac 1, or row + 1 would read past the last vowel.
    const int row = std::min ((int) position, 3);
    const float frac = position - (float) row;
    const float damping = 1.0f / (16.0f * resonance + 4.0f);

    FormantCoeffs bands;

    for (size_t k = 0; k < bands.size(); ++k)
    {
        const float from = kVowelFormants[(size_t) row][k];
        const float to = kVowelFormants[(size_t) row + 1][k];
        const float hz = std::min (from + (to - from) * frac, 0.45f * sampleRate);
        bands[k] = designSvf (integratorGain (hz, sampleRate), damping);
    }

    return bands;
}

int combLineLength (float sampleRate) noexcept
{
    // At 48 kHz this gives 3204, so clampCombDelay allows up to 3201 samples; cutoffs below about
    // 15 Hz all share that delay.
    return (int) (sampleRate / 15.0f) + 4;
}

} // namespace tvl
