#include "engine/voice/FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

DriveCoeffs designDrive (float drive) noexcept
{
    const float gain = 9.0f * drive * drive + 1.0f;
    return { gain, 1.5f / std::sqrt (gain) };
}

float clampCombDelay (float delaySamples, int lineLength) noexcept
{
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
    return (int) (sampleRate / 15.0f) + 4;
}

} // namespace tvl
