/*
 * Filters each channel through a low shelf, a peak and a high shelf in series. process gathers the
 * four control values once per block and calls design when they differ from those last designed
 * for. design works out one coefficient set per band and gives it to both channels, so left and
 * right share a response while each keeps its own filter memories. A rate change must go through
 * prepare, which forces a new design.
 */
#include "engine/fx/Equaliser.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

namespace
{
    constexpr float kLowShelfHz = 120.0f;
    constexpr float kHighShelfHz = 7000.0f;

    // Design frequencies stay below Nyquist (as the phaser's sweep does), so a device running at
    // 22.05 or 16 kHz cannot push a section past it and make it unstable.
    float designFrequency (float hz, float sampleRate) noexcept
    {
        // At 16000 Hz the ceiling is 7200 Hz: the 7000 Hz shelf keeps its frequency, while a peak
        // asked for at 10000 Hz is designed at 7200.
        return std::min (hz, 0.45f * sampleRate);
    }

    // The result is about 1.414 * sqrt (a) * sin (omega), the term both shelves add in their first
    // coefficients and subtract in their last.
    float shelfBeta (float a, float omega) noexcept
    {
        // Slope-1 shelf: alpha = sin w / (2 * sqrt 2).
        return 2.0f * std::sqrt (a) * (std::sin (omega) * 0.5f * 1.4142135f);
    }

    BiquadCoeffs lowShelf (float gainDb, float sampleRate) noexcept
    {
        // Dividing by 40 instead of 20 makes a the square root of the amplitude gain; the shelf
        // reaches a * a at DC. For +12 dB, a is about 1.995 and the gain about 3.98. At 0 dB a is
        // 1 and numerator and denominator coincide, leaving the signal unchanged.
        const float a = std::pow (10.0f, gainDb / 40.0f);
        const float omega = 6.2831855f * designFrequency (kLowShelfHz, sampleRate) / sampleRate;
        const float cs = std::cos (omega);
        const float beta = shelfBeta (a, omega);

        return normaliseBiquad (a * ((a + 1.0f) - (a - 1.0f) * cs + beta),
                                2.0f * a * ((a - 1.0f) - (a + 1.0f) * cs),
                                a * ((a + 1.0f) - (a - 1.0f) * cs - beta),
                                (a + 1.0f) + (a - 1.0f) * cs + beta,
                                -2.0f * ((a - 1.0f) + (a + 1.0f) * cs),
                                (a + 1.0f) + (a - 1.0f) * cs - beta);
    }

    // The gain at the centre is (alpha * a) / (alpha / a), again a * a. Negating gainDb turns a
    // into 1 / a, which swaps numerator and denominator, so a cut exactly mirrors the equal boost.
    BiquadCoeffs peak (float centreHz, float gainDb, float sampleRate) noexcept
    {
        const float a = std::pow (10.0f, gainDb / 40.0f);
        const float omega = 6.2831855f * designFrequency (centreHz, sampleRate) / sampleRate;
        const float alpha = std::sin (omega) / 1.6f;   // Q = 0.8
        const float cs2 = -2.0f * std::cos (omega);

        return normaliseBiquad (1.0f + alpha * a, cs2, 1.0f - alpha * a,
                                1.0f + alpha / a, cs2, 1.0f - alpha / a);
    }

    // The low shelf mirrored in frequency: the sign of cs flips and the middle coefficients are
    // negated, so DC keeps unity gain and the full a * a is reached at Nyquist.
    BiquadCoeffs highShelf (float gainDb, float sampleRate) noexcept
    {
        const float a = std::pow (10.0f, gainDb / 40.0f);
        const float omega = 6.2831855f * designFrequency (kHighShelfHz, sampleRate) / sampleRate;
        const float cs = std::cos (omega);
        const float beta = shelfBeta (a, omega);

        return normaliseBiquad (a * ((a + 1.0f) + (a - 1.0f) * cs + beta),
                                -2.0f * a * ((a - 1.0f) + (a + 1.0f) * cs),
                                a * ((a + 1.0f) + (a - 1.0f) * cs - beta),
                                (a + 1.0f) - (a - 1.0f) * cs + beta,
                                2.0f * ((a - 1.0f) - (a + 1.0f) * cs),
                                (a + 1.0f) - (a - 1.0f) * cs - beta);
    }

    // Works on local copies, which the compiler can keep in registers because writes through x
    // cannot alias them. The copies must be stored back, or the next block would resume from old
    // memories and click.
    void filterChannel (float* x, int n, Biquad& low, Biquad& mid, Biquad& high) noexcept
    {
        Biquad l = low, m = mid, h = high;

        for (int i = 0; i < n; ++i)
            x[i] = h.processSample (m.processSample (l.processSample (x[i])));

        low = l;
        mid = m;
        high = h;
    }
}

void Equaliser::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // Without this, unchanged controls would keep the old coefficients: a 7000 Hz shelf designed
    // at 48000 Hz would sit near 14000 Hz when run at 96000.
    designedFor = { -1.0f, -1.0f, -1.0f, -1.0f };
}

void Equaliser::design (const Values& values) noexcept
{
    designedFor = values;

    const auto low = lowShelf (values[0], sampleRate);
    const auto mid = peak (values[1], values[2], sampleRate);
    const auto high = highShelf (values[3], sampleRate);

    // The index is twice the band plus the channel, so the left channel owns 0, 2 and 4, matching
    // the sections process picks.
    for (int c = 0; c < 2; ++c)
    {
        sections[(std::size_t) c].setCoefficients (low);
        sections[(std::size_t) (2 + c)].setCoefficients (mid);
        sections[(std::size_t) (4 + c)].setCoefficients (high);
    }
}

void Equaliser::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const Values values { ctx.value (FxField::eq_low), ctx.value (FxField::eq_mid_freq),
                          ctx.value (FxField::eq_mid), ctx.value (FxField::eq_high) };

    // The comparison is exact, so the smallest change redesigns all three bands, at most once per
    // call, and the new coefficients hold for the whole block.
    if (values != designedFor)
        design (values);

    filterChannel (left, n, sections[0], sections[2], sections[4]);
    filterChannel (right, n, sections[1], sections[3], sections[5]);
}

} // namespace tvl
