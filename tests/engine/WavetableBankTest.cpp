/*
 * Checks the built-in wavetables mostly by their spectra rather than sample by sample. The tests
 * read one shared bank, pick a stored cycle by frame and mip level, run it through a Fourier
 * transform and compare harmonic amplitudes with the known series of the waveform. Ratios to the
 * fundamental are used where the peak scaling of a table would otherwise enter the expected
 * number. Lookup, sizes, peak level and guard samples are compared directly.
 */
#include "engine/wavetable/Fft.h"
#include "engine/wavetable/WavetableBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using Complex = std::complex<double>;

// The bank is built on the first call and then reused, so the tables are computed once per test
// process. It is const and lives until exit, which keeps references and pointers into its tables
// valid throughout a test.
const tvl::WavetableBank& bank()
{
    static const tvl::WavetableBank shared;
    return shared;
}

// Points into the table's own storage, so the result must not outlive the table. Frame and level
// are not range-checked here.
const float* block (const tvl::Wavetable& table, int frame, int level)
{
    return table.data.data() + tvl::Wavetable::blockOffset (frame, level);
}

// Complex amplitude of harmonics 0 to 1023 of one stored cycle, in the sample units.
std::vector<Complex> harmonicsOf (const float* samples)
{
    // Exactly one period goes in. The guard sample that follows it is left out, since a repeated
    // sample would break the periodicity and smear energy over the bins.
    std::vector<Complex> bins (samples, samples + tvl::kFrameSize);
    tvl::fft (bins, false);
    bins.resize (tvl::kFrameSize / 2);
    // A sine of amplitude A shows up as A * N / 2 in its bin, so 2 / N brings it back to A. Bin 0
    // has no mirrored partner and comes out doubled, which is why the searches start at harmonic 1
    // or later.
    for (auto& b : bins)
        b *= 2.0 / tvl::kFrameSize;
    return bins;
}

// Returns 0 when no harmonic exceeds the threshold. That is unambiguous only while the search
// starts at 1 or above, so `from` must not be 0.
int lowestHarmonicAbove (const std::vector<Complex>& h, double threshold, size_t from = 1)
{
    for (size_t k = from; k < h.size(); ++k)
        if (std::abs (h[k]) > threshold)
            return (int) k;
    return 0;
}

// Float storage of double-precision cycles leaves about 1e-7 of the peak in every bin.
constexpr double kBinFloor = 1e-5;
}

TEST (WavetableBank, HoldsTheFiveTablesInChoiceOrderAndClampsTheIndex)
{
    struct Case { int index; const char* name; int frames; };
    // Indices outside 0 to 4 take the nearest end: -1 gives table 0, while 5 and 100 give table 4.
    const Case cases[] {
        { -1, "Basic Shapes", 4 }, { 0, "Basic Shapes", 4 }, { 1, "Harmonic Sweep", 32 }, { 2, "Pulse Width", 64 },
        { 3, "Vowels", 5 }, { 4, "Sync Sweep", 64 }, { 5, "Sync Sweep", 64 }, { 100, "Sync Sweep", 64 },
    };

    ASSERT_EQ (bank().tables.size(), (size_t) tvl::kNumBuiltinTables);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        const auto table = bank().get (c.index);
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->name, c.name);
        EXPECT_EQ (table->frameCount, c.frames);
        EXPECT_EQ (table->data.size(), (size_t) c.frames * tvl::kNumMipLevels * tvl::kMipStride);
        // Compares addresses, not contents: the lookup must hand out the table the bank holds, not
        // a copy of it.
        EXPECT_EQ (table.get(), bank().tables[(size_t) std::clamp (c.index, 0, 4)].get());
    }
}

TEST (WavetableBank, EveryTablePeaksAtOneAtLevelZeroAndKeepsItsGuardSamples)
{
    for (const auto& table : bank().tables)
    {
        SCOPED_TRACE (table->name);
        // The peak is gathered over the whole table, so a single frame may be quieter than 1.
        // Scaling per table keeps the level relations between its frames.
        float peak = 0.0f;

        for (int f = 0; f < table->frameCount; ++f)
        {
            for (int n = 0; n < tvl::kFrameSize; ++n)
                peak = std::max (peak, std::abs (block (*table, f, 0)[n]));

            // The sample after the cycle repeats the first one, so interpolating past the last
            // sample needs no wrap. Each level has its own guard.
            for (int level = 0; level < tvl::kNumMipLevels; ++level)
                ASSERT_EQ (block (*table, f, level)[tvl::kFrameSize], block (*table, f, level)[0]);
        }

        EXPECT_EQ (peak, 1.0f);
    }
}

TEST (WavetableBank, BasicShapesHaveTheirTextbookSpectra)
{
    const auto& table = *bank().get (0);

    // Sine: the fundamental alone, at every level.
    for (int level = 0; level < tvl::kNumMipLevels; ++level)
    {
        const auto h = harmonicsOf (block (table, 0, level));
        EXPECT_EQ (lowestHarmonicAbove (h, kBinFloor, 2), 0) << level;
    }

    // Triangle, saw and square, relative to their fundamentals: sign and fall-off per harmonic.
    struct Case { int frame, harmonic; double relative; };
    // Frame 1 is the triangle, 2 the saw and 3 the square. The triangle's odd harmonics fall as 1
    // / k^2 with alternating sign, the saw's as 1 / k with even ones negative, the square's odd
    // ones as 1 / k.
    const Case cases[] {
        { 1, 3, -1.0 / 9.0 }, { 1, 5, 1.0 / 25.0 }, { 1, 2, 0.0 }, { 1, 7, -1.0 / 49.0 },
        { 2, 2, -0.5 }, { 2, 3, 1.0 / 3.0 }, { 2, 1000, -1.0 / 1000.0 },
        { 3, 2, 0.0 }, { 3, 3, 1.0 / 3.0 }, { 3, 1023, 1.0 / 1023.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "frame " << c.frame << " harmonic " << c.harmonic);
        const auto h = harmonicsOf (block (table, c.frame, 0));
        // Sine phase: the amplitude sits in minus the imaginary part.
        EXPECT_NEAR (-h[(size_t) c.harmonic].imag() / -h[1].imag(), c.relative, 1e-5);
        // A cosine part would sit in the real part, so this pins the phase as well as the size.
        EXPECT_NEAR (h[(size_t) c.harmonic].real(), 0.0, kBinFloor);
    }
}

TEST (WavetableBank, HarmonicSweepRunsFromASineToAFullSaw)
{
    const auto& table = *bank().get (1);

    const auto first = harmonicsOf (block (table, 0, 0));
    EXPECT_EQ (lowestHarmonicAbove (first, kBinFloor, 2), 0);

    const auto last = harmonicsOf (block (table, 31, 0));
    // Magnitudes alone are compared, so the alternating signs of a saw do not matter here.
    for (int k : { 2, 3, 10, 100, 1023 })
        EXPECT_NEAR (std::abs (last[(size_t) k]) / std::abs (last[1]), 1.0 / k, 1e-5) << k;
}

TEST (WavetableBank, PulseWidthStartsSquareAndEndsAtTwoPercentDuty)
{
    const auto& table = *bank().get (2);

    const auto square = harmonicsOf (block (table, 0, 0));
    for (int k : { 2, 4, 100, 1022 })
        EXPECT_NEAR (std::abs (square[(size_t) k]), 0.0, kBinFloor) << k;

    // Harmonic k of a pulse of duty d goes as |sin (pi k d)| / k: with d = 0.02, harmonic 50 vanishes.
    const auto narrow = harmonicsOf (block (table, 63, 0));
    const double fundamental = std::abs (narrow[1]);
    const double d = 0.02;
    for (int k : { 10, 25, 50, 75 })
    {
        // Dividing by the fundamental cancels the table's scaling. Harmonic 25 gives sin (pi / 2)
        // / (25 * sin (0.02 pi)), about 0.637, and harmonic 75 about 0.212.
        const double expected = std::abs (std::sin (std::numbers::pi * k * d)) / (k * std::sin (std::numbers::pi * d));
        EXPECT_NEAR (std::abs (narrow[(size_t) k]) / fundamental, expected, 1e-4) << k;
    }
}

TEST (WavetableBank, VowelsPeakAtTheHarmonicNearestTheirFirstFormant)
{
    const auto& table = *bank().get (3);
    const int strongest[] { 7, 5, 2, 5, 3 };

    for (int v = 0; v < 5; ++v)
    {
        const auto h = harmonicsOf (block (table, v, 0));
        // Starting at 1 leaves the constant part out, and the strict comparison keeps the lower
        // harmonic on a tie.
        int best = 1;
        for (size_t k = 1; k < h.size(); ++k)
            if (std::abs (h[k]) > std::abs (h[(size_t) best]))
                best = (int) k;
        EXPECT_EQ (best, strongest[v]) << "vowel " << v;
    }
}

TEST (WavetableBank, SyncSweepRunsFromOneToEightSawPeriodsPerCycle)
{
    const auto& table = *bank().get (4);

    // Frame 0 is one rising saw: every harmonic at 1/k of the fundamental.
    const auto saw = harmonicsOf (block (table, 0, 0));
    for (int k : { 2, 3, 50, 1023 })
        EXPECT_NEAR (std::abs (saw[(size_t) k]) / std::abs (saw[1]), 1.0 / k, 1e-5) << k;

    const auto eight = harmonicsOf (block (table, 63, 0));
    // Eight equal periods in one cycle repeat every eighth of it, so only multiples of 8 can carry
    // energy and nothing may appear below harmonic 8.
    EXPECT_EQ (lowestHarmonicAbove (eight, kBinFloor), 8);
}

TEST (WavetableBank, LevelTenIsTheFundamentalAloneOrSilentWhereThereIsNone)
{
    for (const auto& table : bank().tables)
    {
        for (int f = 0; f < table->frameCount; ++f)
        {
            SCOPED_TRACE (testing::Message() << table->name << " frame " << f);
            const float* top = block (*table, f, 10);
            // The ratio grows by 7 over 63 steps, so frame f has 1 + f / 9 periods and is whole at
            // multiples of 9: frame 9 has 2, frame 18 has 3. Frame 0 is excluded because a single
            // period does have a fundamental.
            const bool wholeRatio = table->name == "Sync Sweep" && f > 0 && f % 9 == 0;
            const auto h = harmonicsOf (top);

            EXPECT_EQ (lowestHarmonicAbove (h, kBinFloor, 2), 0);

            // A ratio of 3, 5 or 7 does not divide the 32768-sample cycle, so its saw is sampled
            // differently in each period and leaves a fundamental near -80 dB; 2, 4 and 8 leave none.
            if (wholeRatio)
                EXPECT_LT (std::abs (h[1]), 2e-4);
            else
                EXPECT_GT (std::abs (h[1]), 1e-2);
        }
    }
}
