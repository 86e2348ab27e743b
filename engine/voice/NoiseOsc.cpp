#include "engine/voice/NoiseOsc.h"

#include "engine/voice/PanLaw.h"

#include <algorithm>

namespace tvl
{

namespace
{
// Clicks on 0.15 % of samples per channel, up to 1.5 in either direction.
constexpr float kCrackleChance = 0.0015f;
constexpr float kCrackleAmplitude = 1.5f;

// Paul Kellet's economy pink filter: three leaky integrators spread over the audio band.
inline float pink (float w, float* b) noexcept
{
    b[0] = 0.99765f * b[0] + 0.099046f * w;
    b[1] = 0.963f * b[1] + 0.2965164f * w;
    b[2] = 0.57f * b[2] + 1.0526913f * w;
    return (b[0] + b[1] + b[2] + 0.1848f * w) * 0.25f;
}

inline float brown (float w, float& m) noexcept
{
    m = std::clamp (0.998f * m + 0.06f * w, -1.0f, 1.0f);
    return 1.6f * m;
}

inline float crackle (Rng& rng) noexcept
{
    if (rng.uniform() < kCrackleChance)
        return (2.0f * rng.uniform() - 1.0f) * kCrackleAmplitude;

    return 0.0f;
}

template <NoiseType type>
void renderType (std::array<float, 6>& memory, Rng& rng, PanGains gains,
                 float* left, float* right, float* mono, int n) noexcept
{
    auto m = memory;

    for (int j = 0; j < n; ++j)
    {
        const float wL = rng.bipolar();
        const float wR = rng.bipolar();
        float outL, outR;

        if constexpr (type == NoiseType::pink)
        {
            outL = pink (wL, m.data());
            outR = pink (wR, m.data() + 3);
        }
        else if constexpr (type == NoiseType::brown)
        {
            outL = brown (wL, m[0]);
            outR = brown (wR, m[3]);
        }
        else if constexpr (type == NoiseType::crackle)
        {
            // Crackle ignores the two draws above and skips one between the channels; they are
            // still made so that the engine's random sequence stays the same.
            outL = crackle (rng);
            rng.uniform();
            outR = crackle (rng);
        }
        else
        {
            outL = 0.6f * wL;
            outR = 0.6f * wR;
        }

        left[j] += outL * gains.left;
        right[j] += outR * gains.right;
        mono[j] = (outL + outR) / 2.0f;
    }

    memory = m;
}
}

void NoiseOsc::render (NoiseType type, float level, float pan, Rng& rng,
                       float* left, float* right, float* mono, int n) noexcept
{
    auto gains = panGains (pan);
    gains.left *= level;
    gains.right *= level;

    switch (type)
    {
        case NoiseType::pink:    renderType<NoiseType::pink> (memory, rng, gains, left, right, mono, n); break;
        case NoiseType::brown:   renderType<NoiseType::brown> (memory, rng, gains, left, right, mono, n); break;
        case NoiseType::crackle: renderType<NoiseType::crackle> (memory, rng, gains, left, right, mono, n); break;
        default:                 renderType<NoiseType::white> (memory, rng, gains, left, right, mono, n); break;
    }
}

} // namespace tvl
