/*
 * Builds wavetables from harmonic spectra and from sampled cycles, then checks the stored floats
 * by frame and mip level. Level 0 keeps harmonics up to 1024, and each further level halves that
 * limit, down to the fundamental alone at level 10. A spectrum entry X at harmonic k stands for
 * the real part of X times e^(ikθ), so a sine of amplitude A is written as (0, -A). Small helpers
 * locate a stored block, measure its peak or harmonics, or compare it with a sine.
 */
#include "engine/wavetable/Fft.h"
#include "engine/wavetable/Wavetable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
using Complex = std::complex<double>;
using Spectrum = std::vector<Complex>;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The pointer reaches into the table's own data, so the table must outlive it. The guard sample
// sits at index kFrameSize, just past the cycle.
const float* block (const tvl::Wavetable& table, int frame, int level)
{
    return table.data.data() + tvl::Wavetable::blockOffset (frame, level);
}

// Leaves out the guard, which repeats sample 0 and so could not raise the peak.
float peakOf (const float* samples)
{
    float peak = 0.0f;
    for (int n = 0; n < tvl::kFrameSize; ++n)
        peak = std::max (peak, std::abs (samples[n]));
    return peak;
}

// Magnitudes of harmonics 0 to 1024 of one stored cycle.
std::vector<double> harmonicMagnitudes (const float* samples)
{
    std::vector<Complex> bins (samples, samples + tvl::kFrameSize);
    tvl::fft (bins, false);
    std::vector<double> magnitudes (tvl::kFrameSize / 2 + 1);
    // A real signal splits harmonics 1 to 1023 evenly between bin k and its mirror, 2048 - k,
    // hence the factor 2. Bins 0 and 1024 are their own mirrors and count once.
    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::abs (bins[k]) / (double) tvl::kFrameSize * (k == 0 || k == 1024 ? 1.0 : 2.0);
    return magnitudes;
}

std::vector<float> sineCycle (size_t length, int harmonic, float amplitude)
{
    std::vector<float> cycle (length);
    for (size_t n = 0; n < length; ++n)
        cycle[n] = amplitude * (float) std::sin (kTwoPi * harmonic * (double) n / (double) length);
    return cycle;
}

// The assertion stops at the first bad sample but returns only from this helper, so a caller that
// loops over levels still checks the remaining ones.
void expectSine (const float* samples, double amplitude, double tolerance)
{
    for (int n = 0; n < tvl::kFrameSize; ++n)
        ASSERT_NEAR (samples[n], amplitude * std::sin (kTwoPi * n / tvl::kFrameSize), tolerance) << n;
}

// Covers all frames, levels and guard samples with exact zeros. An empty table also passes, so
// check frameCount as well where frames are expected.
bool isSilent (const tvl::Wavetable& table)
{
    return std::all_of (table.data.begin(), table.data.end(), [] (float x) { return x == 0.0f; });
}
}

TEST (Wavetable, LevelForKeepsTheHighestHarmonicAtOrBelowNyquist)
{
    struct Case { double increment; int level; };
    // Level L keeps 1024 >> L harmonics, and harmonic h sounds at h times the increment, which
    // must not exceed 0.5. At 1/1024, harmonic 512 lands exactly on 0.5, so level 1 fits; at 1/15,
    // 8/15 is too high, so level 8 with 4 harmonics is needed. Above 0.5 the last level is used,
    // and zero, negative or non-finite increments give level 0.
    const Case cases[] {
        { 1.0 / 2048.0, 0 }, { 1.0 / 4096.0, 0 }, { 1.0 / 2047.0, 1 }, { 1.0 / 1024.0, 1 },
        { 1.0 / 16.0, 7 }, { 1.0 / 15.0, 8 }, { 1.0 / 17.0, 7 }, { 0.25, 9 }, { 0.26, 10 }, { 0.5, 10 }, { 3.0, 10 },
        { 1e-12, 0 }, { 0.0, 0 }, { -0.1, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { std::numeric_limits<double>::infinity(), 0 },
        { -std::numeric_limits<double>::infinity(), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.increment);
        EXPECT_EQ (tvl::Wavetable::levelFor (c.increment), c.level);
    }
}

TEST (Wavetable, EachLevelHoldsHarmonicsUpToItsLimitAndNoFurther)
{
    // Cosine phase everywhere, so the Nyquist harmonic is audible at level 0.
    Spectrum spectrum (1025);
    for (int k = 1; k <= 1024; ++k)
        spectrum[(size_t) k] = Complex (1.0 / k, 0.0);

    const auto table = tvl::Wavetable::fromSpectra ("cosines", { spectrum });
    ASSERT_EQ (table->frameCount, 1);
    ASSERT_EQ (table->data.size(), (size_t) tvl::kNumMipLevels * tvl::kMipStride);

    const int limits[] { 1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1 };

    for (int level = 0; level < tvl::kNumMipLevels; ++level)
    {
        SCOPED_TRACE (level);
        const auto magnitudes = harmonicMagnitudes (block (*table, 0, level));
        // Peak scaling changes the absolute magnitudes, so harmonics are compared as ratios to the
        // fundamental, which all levels keep. At level 3 the top harmonic is 128 and its ratio
        // must be 1/128.
        const double scale = magnitudes[1];

        // Float storage leaves about 1e-7 of the fundamental in every empty bin.
        EXPECT_NEAR (magnitudes[(size_t) limits[level]] / scale, 1.0 / limits[level], 1e-5);
        EXPECT_NEAR (magnitudes[0], 0.0, 1e-6);

        // At level 0 this starts at 1025, past the last bin, so the loop body does not run there.
        for (size_t k = (size_t) limits[level] + 1; k < magnitudes.size(); ++k)
            ASSERT_NEAR (magnitudes[k], 0.0, 1e-6) << "harmonic " << k;
    }
}

TEST (Wavetable, ScalesTheWholeTableByTheLevelZeroPeakAndRepeatsSampleZeroAsGuard)
{
    Spectrum loud (2), quiet (4);
    loud[1] = Complex (0.0, -0.5);    // sine of amplitude 0.5
    quiet[3] = Complex (0.0, -0.25);  // sine of amplitude 0.25 at harmonic 3

    // One scale serves both frames: the louder peak of 0.5 gives a factor of 2, which takes the
    // quiet frame from 0.25 to 0.5 rather than to 1. Both spectra are far shorter than 1025
    // entries; the harmonics they leave out count as zero.
    const auto table = tvl::Wavetable::fromSpectra ("two", { loud, quiet });
    ASSERT_EQ (table->frameCount, 2);
    EXPECT_EQ (table->name, "two");

    // Float samples of a double-precision sine.
    EXPECT_NEAR (peakOf (block (*table, 0, 0)), 1.0f, 1e-6);
    EXPECT_NEAR (peakOf (block (*table, 1, 0)), 0.5f, 1e-6);
    EXPECT_NEAR (peakOf (block (*table, 1, 1)), 0.5f, 1e-6);
    // Level 10 holds only the fundamental, so harmonic 3 is gone and the block must be exactly
    // zero.
    EXPECT_EQ (peakOf (block (*table, 1, 10)), 0.0f);

    for (int frame = 0; frame < 2; ++frame)
        for (int level = 0; level < tvl::kNumMipLevels; ++level)
            EXPECT_EQ (block (*table, frame, level)[tvl::kFrameSize], block (*table, frame, level)[0]);
}

TEST (Wavetable, NyquistHarmonicCountsByItsRealPartAtLevelZeroOnly)
{
    Spectrum cosineAtNyquist (1025), sineAtNyquist (1025);
    // At harmonic 1024 the phase advances by π per sample, so the imaginary part multiplies
    // sin(πn), which is zero at every sample. Only 0.3 is heard, as +0.3, -0.3 and so on, and
    // scaling brings that to exactly 1 and -1.
    cosineAtNyquist[1024] = Complex (0.3, 0.7);
    sineAtNyquist[1024] = Complex (0.0, -0.7);

    const auto alternating = tvl::Wavetable::fromSpectra ("cos", { cosineAtNyquist });

    for (int n = 0; n < tvl::kFrameSize; ++n)
        ASSERT_EQ (block (*alternating, 0, 0)[n], n % 2 == 0 ? 1.0f : -1.0f) << n;

    for (int level = 1; level < tvl::kNumMipLevels; ++level)
        EXPECT_EQ (peakOf (block (*alternating, 0, level)), 0.0f);

    EXPECT_TRUE (isSilent (*tvl::Wavetable::fromSpectra ("sin", { sineAtNyquist })));
}

TEST (Wavetable, DegenerateSpectraGiveEmptyOrSilentTables)
{
    const auto none = tvl::Wavetable::fromSpectra ("none", {});
    EXPECT_EQ (none->frameCount, 0);
    EXPECT_TRUE (none->data.empty());

    // Harmonic 0 is dropped, so a spectrum with nothing but an offset has no peak to scale by and
    // must come out as zeros.
    Spectrum dcOnly { Complex (5.0, 0.0) };
    const auto silent = tvl::Wavetable::fromSpectra ("silent", { Spectrum(), dcOnly, Spectrum (1025) });
    EXPECT_EQ (silent->frameCount, 3);
    EXPECT_TRUE (isSilent (*silent));
}

TEST (Wavetable, EntriesBeyondNyquistAreIgnored)
{
    Spectrum spectrum (4000);
    spectrum[1] = Complex (0.0, -1.0);
    // If this entry were folded back instead of dropped, it would show up at harmonic 2048 - 1500
    // = 548 and spoil the sine.
    spectrum[1500] = Complex (1.0, 1.0);
    spectrum[3999] = Complex (0.0, 2.0);

    const auto table = tvl::Wavetable::fromSpectra ("wide", { spectrum });

    // Rounding of a double sine stored as float.
    for (int level = 0; level < tvl::kNumMipLevels; ++level)
        expectSine (block (*table, 0, level), 1.0, 1e-6);
}

TEST (Wavetable, FromCyclesKeepsTheHarmonicsACycleCanHold)
{
    struct Case { const char* what; std::vector<float> cycle; bool silent; };
    // A cycle of N samples contributes the harmonics below N/2. Four samples therefore still
    // define a full sine at harmonic 1, while two samples hold only their own Nyquist harmonic and
    // end up silent. Unusable cycles keep their frame, so frameCount is 1 in all these cases.
    const Case cases[] {
        { "2048-sample sine of 0.5", sineCycle (2048, 1, 0.5f), false },
        { "32768-sample sine", sineCycle (32768, 1, 0.8f), false },
        { "4-sample sine", { 0.0f, 1.0f, 0.0f, -1.0f }, false },
        { "constant", std::vector<float> (2048, 0.7f), true },
        { "empty", {}, true },
        { "one sample", { 1.0f }, true },
        { "two samples", { 1.0f, -1.0f }, true },
        { "length not a power of two", sineCycle (1000, 1, 1.0f), true },
        { "Nyquist of a 2048-sample cycle", [] { std::vector<float> c (2048); for (size_t n = 0; n < c.size(); ++n) c[n] = n % 2 ? -1.0f : 1.0f; return c; }(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto table = tvl::Wavetable::fromCycles ("cycles", { c.cycle });
        ASSERT_EQ (table->frameCount, 1);

        if (c.silent)
        {
            EXPECT_TRUE (isSilent (*table));
            continue;
        }

        // Peak-normalised to 1, identical at every level; float rounding of the transforms.
        for (int level = 0; level < tvl::kNumMipLevels; ++level)
            expectSine (block (*table, 0, level), 1.0, 2e-6);
    }
}

TEST (Wavetable, RoundTripOfABandLimitedCycleReturnsItUpToThePeakScaling)
{
    std::vector<float> cycle (2048);
    for (size_t n = 0; n < cycle.size(); ++n)
    {
        const double phase = kTwoPi * (double) n / 2048.0;
        // Harmonic 1023 is the highest that a 2048-sample cycle passes on, and there is no offset,
        // so nothing in this signal should be lost.
        cycle[n] = (float) (0.4 * std::sin (phase) + 0.3 * std::cos (7.0 * phase + 0.5) - 0.2 * std::sin (1023.0 * phase));
    }

    const auto table = tvl::Wavetable::fromCycles ("trip", { cycle });
    // Level 0 is stored divided by its peak, so multiplying by the input's peak undoes the
    // scaling.
    const float peak = peakOf (cycle.data());

    // A few float roundings on values of order 1.
    for (int n = 0; n < tvl::kFrameSize; ++n)
        ASSERT_NEAR (block (*table, 0, 0)[n] * peak, cycle[(size_t) n], 1e-6) << n;
}
