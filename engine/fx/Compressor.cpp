/*
 * Turns a followed peak level into a gain for each sample, either once for the whole signal or
 * separately for three bands. Both paths run the same chain: peak of the two channels, envelope,
 * level in dB, gain in dB, linear gain, then make-up and mix. prepare must run before process,
 * since the crossover sections get their coefficients there. Envelopes and filter memories carry
 * over from block to block, and the first envelope serves both modes.
 */
#include "engine/fx/Compressor.h"

#include "engine/dsp/DryWet.h"
#include "engine/dsp/OnePole.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

namespace
{
    enum class CompMode { clean, ott };

    // Each value is the index of a group's first section, spaced by four for two channels of two
    // stages; prepare and filterTwice both rely on this spacing.
    enum CrossoverGroup { lowPass120 = 0, highPass120 = 4, lowPass2500 = 8, highPass2500 = 12 };

    struct CrossoverPair
    {
        BiquadCoeffs lowPass, highPass;
    };

    // Both filters share one denominator, and everything is divided by a0 beforehand. The corner
    // must lie below half the sample rate.
    CrossoverPair designCrossover (float cornerHz, float sampleRate) noexcept
    {
        const float omega = 6.2831855f * cornerHz / sampleRate;
        const float cs = std::cos (omega);
        const float alpha = std::sin (omega) / 1.4142f;   // Butterworth, Q about 0.7071
        const float a0 = 1.0f + alpha;

        const float a1 = -2.0f * cs / a0;
        const float a2 = (1.0f - alpha) / a0;
        const float lowEnds = (1.0f - cs) / 2.0f / a0;
        const float highEnds = (1.0f + cs) / 2.0f / a0;

        return { { lowEnds, (1.0f - cs) / a0, lowEnds, a1, a2 },
                 { highEnds, -(1.0f + cs) / a0, highEnds, a1, a2 } };
    }

    // Two identical Butterworth sections in series: one slope of the Linkwitz-Riley crossover.
    float filterTwice (std::array<Biquad, 16>& sections, int group, int channel, float x) noexcept
    {
        // The right channel of highPass2500, for example, uses sections 14 and 15. Each section
        // remembers its past input, so call this once per sample for each group and channel.
        const int first = group + 2 * channel;
        return sections[(std::size_t) (first + 1)].processSample (sections[(std::size_t) first].processSample (x));
    }

    // Moves a fraction of the way to the peak, with the attack coefficient when rising: from 0.2
    // towards 1.0 with a coefficient of 0.5 gives 0.6.
    float followEnvelope (float envelope, float peakValue, float attackCoeff, float releaseCoeff) noexcept
    {
        return envelope + (peakValue - envelope) * (envelope < peakValue ? attackCoeff : releaseCoeff);
    }

    // The floor of 1e-9 reads as -180 dB and keeps log10 away from zero.
    float levelDb (float envelope) noexcept
    {
        return 20.0f * std::log10 (std::max (envelope, 0.000000001f));
    }

    float gainFromDb (float gainDb) noexcept
    {
        // 10^0 is exactly 1, so skipping pow for 0 dB changes no result.
        return gainDb == 0.0f ? 1.0f : std::pow (10.0f, gainDb / 20.0f);
    }
}

void Compressor::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    const auto low = designCrossover (120.0f, sampleRate);
    const auto high = designCrossover (2500.0f, sampleRate);

    for (int i = 0; i < 4; ++i)
    {
        crossovers[(std::size_t) (lowPass120 + i)].setCoefficients (low.lowPass);
        crossovers[(std::size_t) (highPass120 + i)].setCoefficients (low.highPass);
        crossovers[(std::size_t) (lowPass2500 + i)].setCoefficients (high.lowPass);
        crossovers[(std::size_t) (highPass2500 + i)].setCoefficients (high.highPass);
    }
}

// With amount 0.5 the threshold is -18 dB, so a level of -6 dB gets -9 dB and ends at -15 dB.
float Compressor::cleanGainDb (float levelDb, float amount) noexcept
{
    const float thresholdDb = -36.0f * amount;
    return levelDb > thresholdDb ? (thresholdDb - levelDb) * 0.75f : 0.0f;
}

Compressor::OttCurve Compressor::ottCurve (float amount) noexcept
{
    // Amount 0 makes all three values 0, hence 0 dB of gain at every level; amount 1 gives 0.875,
    // 0.75 and 20 dB.
    return { 1.0f - 1.0f / (1.0f + 7.0f * amount),
             1.0f - 1.0f / (1.0f + 3.0f * amount),
             20.0f * amount };
}

float Compressor::ottGainDb (float levelDb, const OttCurve& curve) noexcept
{
    // At amount 1, a level of -22 dB gets -7 dB, -50 dB gets +6 dB, and -70 dB would get 21 dB but
    // is held to 20.
    if (levelDb > -30.0f)
        return (-30.0f - levelDb) * curve.down;

    // Below -80 dB is silence or noise, which is left alone rather than lifted.
    if (levelDb < -42.0f && levelDb > -80.0f)
        return std::min (curve.boostDb, (-42.0f - levelDb) * curve.up);

    return 0.0f;
}

void Compressor::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const auto mode = (int) ctx.value (FxField::cmp_mode) == 0 ? CompMode::clean : CompMode::ott;
    const float amount = ctx.value (FxField::cmp_amount);
    const float time = ctx.value (FxField::cmp_time);
    const float makeUp = std::pow (10.0f, ctx.value (FxField::cmp_gain) / 20.0f);
    const float mix = ctx.value (FxField::cmp_mix);

    // A time of 0 to 1 spans 0.5 to 30.5 ms of attack and 20 to 420 ms of release. The lower limit
    // keeps the divisor in the coefficient formula above zero.
    const float attackSeconds = std::max (0.0005f + 0.03f * time, 0.00001f);
    const float releaseSeconds = std::max (0.02f + 0.4f * time, 0.00001f);
    const Times times { onePoleCoeffForSeconds (attackSeconds, sampleRate),
                        onePoleCoeffForSeconds (releaseSeconds, sampleRate) };

    if (mode == CompMode::clean)
        processClean (left, right, n, amount, times, makeUp, mix);
    else
        processOtt (left, right, n, amount, times, makeUp, mix);
}

void Compressor::processClean (float* left, float* right, int n, float amount, Times times,
                               float makeUp, float mix) noexcept
{
    float envelope = envelopes[0];

    for (int i = 0; i < n; ++i)
    {
        const float xL = left[i], xR = right[i];
        // The louder channel drives one gain for both, so the stereo balance holds.
        envelope = followEnvelope (envelope, std::max (std::abs (xL), std::abs (xR)),
                                   times.attackCoeff, times.releaseCoeff);
        const float g = gainFromDb (cleanGainDb (levelDb (envelope), amount));

        left[i] = mixDryWet (xL, xL * g * makeUp, mix);
        right[i] = mixDryWet (xR, xR * g * makeUp, mix);
    }

    envelopes[0] = envelope;
}

void Compressor::processOtt (float* left, float* right, int n, float amount, Times times,
                             float makeUp, float mix) noexcept
{
    const OttCurve curve = ottCurve (amount);
    // These are copies, advanced sample by sample; without the write-back after the loop, the next
    // block would start from stale envelopes and filter memories.
    auto env = envelopes;
    auto sections = crossovers;

    for (int i = 0; i < n; ++i)
    {
        const float x[2] = { left[i], right[i] };
        float bands[3][2];   // low, mid, high of left and right

        for (int c = 0; c < 2; ++c)
        {
            bands[0][c] = filterTwice (sections, lowPass120, c, x[c]);
            // The second split works on what the first one leaves above 120 Hz, which makes the
            // middle band 120 to 2500 Hz.
            const float rest = filterTwice (sections, highPass120, c, x[c]);
            bands[1][c] = filterTwice (sections, lowPass2500, c, rest);
            bands[2][c] = filterTwice (sections, highPass2500, c, rest);
        }

        float gains[3];

        for (int k = 0; k < 3; ++k)
        {
            // The envelope takes in the current sample before the gain is computed, so there is no
            // look-ahead.
            env[(std::size_t) k] = followEnvelope (env[(std::size_t) k], std::max (std::abs (bands[k][0]), std::abs (bands[k][1])),
                                              times.attackCoeff, times.releaseCoeff);
            gains[k] = gainFromDb (ottGainDb (levelDb (env[(std::size_t) k]), curve));
        }

        float out[2];

        for (int c = 0; c < 2; ++c)
            out[c] = mixDryWet (x[c], (bands[0][c] * gains[0] + bands[1][c] * gains[1] + bands[2][c] * gains[2]) * makeUp, mix);

        left[i] = out[0];
        right[i] = out[1];
    }

    envelopes = env;
    crossovers = sections;
}

} // namespace tvl
