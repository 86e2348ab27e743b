/*
 * Checks the editing operations on raw frames: measuring harmonics, building a frame from them,
 * smoothing and filling a table by morphing. Inputs are mostly sines, whose spectra are known
 * exactly, and building and measuring are also run back to back. Edge cases cover empty input,
 * counts out of range and frames of the wrong length. Smoothing and morphing change their argument
 * in place, so each case starts from fresh data.
 */
#include "engine/wavetable/WavetableEditing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The period stays 2048 samples whatever the length, so 4096 samples hold twice as many cycles and
// 1024 only the first half of the wave.
std::vector<float> sine (int harmonic, float amplitude, double phase = 0.0, size_t length = 2048)
{
    std::vector<float> frame (length);
    for (size_t n = 0; n < length; ++n)
        frame[n] = amplitude * (float) std::sin (kTwoPi * harmonic * (double) n / 2048.0 + phase);
    return frame;
}

float peakOf (const std::vector<float>& frame)
{
    float peak = 0.0f;
    for (float x : frame)
        peak = std::max (peak, std::abs (x));
    return peak;
}
}

TEST (WavetableEditing, HarmonicsMeasuresEachBarUpTo1023)
{
    struct Case { const char* what; std::vector<float> frame; int count; size_t size; int bar; float amplitude; };
    // Bar i holds harmonic i + 1, so harmonic 3 is expected in bar 2. In the long-frame case only
    // the first 2048 samples may count: transforming all 4096 would move harmonic 2 to bin 4.
    const Case cases[] {
        { "sine 0.5 at harmonic 3", sine (3, 0.5f), 64, 64, 2, 0.5f },
        { "cosine phase counts alike", sine (10, 0.25f, 1.5707963), 64, 64, 9, 0.25f },
        { "harmonic 1023", sine (1023, 0.75f), 2000, 2000, 1022, 0.75f },
        { "long frame cut", sine (2, 0.5f, 0.0, 4096), 4, 4, 1, 0.5f },
        { "no bars", sine (1, 1.0f), 0, 0, -1, 0.0f },
        { "negative count", sine (1, 1.0f), -4, 0, -1, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bars = tvl::wtimport::harmonics (c.frame, c.count);
        ASSERT_EQ (bars.size(), c.size);

        // Leakage of float samples through a double transform.
        for (size_t i = 0; i < bars.size(); ++i)
        {
            const float expected = (int) i == c.bar ? c.amplitude : 0.0f;
            ASSERT_NEAR (bars[i], expected, 1e-5) << i;
        }
    }

    // A frame cut short is padded with silence: half a sine cycle keeps half its fundamental.
    const auto padded = tvl::wtimport::harmonics (sine (1, 1.0f, 0.0, 1024), 4);
    EXPECT_NEAR (padded[0], 0.5f, 1e-5);
}

TEST (WavetableEditing, FromHarmonicsBuildsSinePhaseFramesThatMeasureBack)
{
    const auto fundamental = tvl::wtimport::fromHarmonics ({ 1.0f });
    ASSERT_EQ (fundamental.size(), 2048u);
    EXPECT_NEAR (fundamental[0], 0.0f, 1e-7);
    EXPECT_NEAR (fundamental[512], 1.0f, 1e-7);
    for (size_t n = 0; n < fundamental.size(); n += 97)
        EXPECT_NEAR (fundamental[n], std::sin (kTwoPi * (double) n / 2048.0), 1e-6) << n;

    // No bars still give a full-length silent frame, not an empty one.
    EXPECT_EQ (tvl::wtimport::fromHarmonics ({}), std::vector<float> (2048, 0.0f));

    const std::vector<float> bars { 0.5f, 0.0f, -0.25f, 0.125f };
    const auto measured = tvl::wtimport::harmonics (tvl::wtimport::fromHarmonics (bars), 6);
    const float expected[] { 0.5f, 0.0f, 0.25f, 0.125f, 0.0f, 0.0f };   // magnitudes: the sign is a phase
    for (size_t i = 0; i < measured.size(); ++i)
        EXPECT_NEAR (measured[i], expected[i], 1e-6) << i;

    // Bars past 1023 are ignored, hence the exact equality. Harmonic 1024 would be sampled only at
    // its zero crossings in a 2048-sample frame.
    std::vector<float> many (1500, 0.001f);
    const auto capped = tvl::wtimport::fromHarmonics (many);
    many.resize (1023);
    EXPECT_EQ (capped, tvl::wtimport::fromHarmonics (many));
}

TEST (WavetableEditing, SmoothMakesOneMorePassThanSixTimesTheAmountTruncated)
{
    const std::vector<float> impulse { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    const std::vector<float> onePass { 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f };
    const std::vector<float> twoPasses { 0.375f, 0.25f, 0.0625f, 0.0f, 0.0f, 0.0f, 0.0625f, 0.25f };

    struct Case { float amount; const std::vector<float>& expected; };
    // Passes are trunc (6 * amount) + 1: 0.3 gives 1.8, so 1 + 1 = 2, while -0.1 truncates to 0
    // and still makes one, and -0.2 gives -1 + 1 = 0. Each pass weights a sample by 1/2 and its
    // neighbours by 1/4, wrapping round, so the impulse at index 0 also reaches index 7. These
    // fractions are exact in binary, which permits comparing without a tolerance.
    const Case cases[] { { -0.2f, impulse }, { -1.0f, impulse }, { -0.1f, onePass }, { 0.0f, onePass },
                         { 0.1f, onePass }, { 0.3f, twoPasses }, { std::nanf (""), impulse } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        auto frame = impulse;
        tvl::wtimport::smooth (frame, c.amount);
        EXPECT_EQ (frame, c.expected);
    }

    // Frames too short to have distinct neighbours must come back unchanged.
    std::vector<float> single { 0.7f }, empty;
    tvl::wtimport::smooth (single, 0.3f);
    tvl::wtimport::smooth (empty, 0.3f);
    EXPECT_EQ (single, std::vector<float> { 0.7f });
    EXPECT_TRUE (empty.empty());
}

TEST (WavetableEditing, MorphFillMakesTwoToTheMostFrames)
{
    struct Case { int count; size_t frames; };
    // The count is held between 2 and 256, so -5 gives 2 and 1000 gives 256.
    const Case cases[] { { 1, 2 }, { 2, 2 }, { -5, 2 }, { 3, 3 }, { 64, 64 }, { 256, 256 }, { 1000, 256 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.count);
        tvl::WavetableData data { "morph", { sine (1, 0.5f), sine (2, 0.5f) } };
        tvl::wtimport::morphFill (data, c.count);
        EXPECT_EQ (data.name, "morph");
        EXPECT_EQ (data.frames.size(), c.frames);
    }

    // With no frame to start from, the count is ignored and the data stays empty.
    tvl::WavetableData none;
    tvl::wtimport::morphFill (none, 8);
    EXPECT_TRUE (none.frames.empty());
}

TEST (WavetableEditing, MorphFillRunsFromTheFirstFrameToTheLastAtCommonScale)
{
    const auto first = sine (1, 0.5f);
    const auto last = tvl::wtimport::fromHarmonics ({ 0.0f, 0.4f });
    // The middle frame is the loudest on purpose. Morphing uses only the two ends, so the peak is
    // 0.5 and the scale 2; had the middle counted, the scale would have been 1. One scale for the
    // table leaves the last frame at 0.8, still quieter than the first.
    tvl::WavetableData data { "morph", { first, sine (5, 1.0f), last } };
    tvl::wtimport::morphFill (data, 5);
    ASSERT_EQ (data.frames.size(), 5u);

    // Rounding of two transforms on float samples; the table is scaled by 1 / 0.5.
    for (size_t n = 0; n < 2048; ++n)
    {
        ASSERT_NEAR (data.frames[0][n], first[n] * 2.0f, 1e-5) << n;
        ASSERT_NEAR (data.frames[4][n], last[n] * 2.0f, 1e-5) << n;
    }

    // A lone frame is both first and last, so the fill repeats it, scaled from 0.2 to a peak of 1.
    tvl::WavetableData one { "one", { sine (3, 0.2f) } };
    tvl::wtimport::morphFill (one, 4);
    ASSERT_EQ (one.frames.size(), 4u);
    for (const auto& f : one.frames)
        for (size_t n = 0; n < 2048; n += 31)
            ASSERT_NEAR (f[n], std::sin (kTwoPi * 3.0 * (double) n / 2048.0), 1e-5);
}

TEST (WavetableEditing, MorphFillTurnsThePhaseInsteadOfCancelling)
{
    // The two ends are exact opposites, so a plain crossfade would be silent half-way.
    tvl::WavetableData data { "shift", { sine (1, 1.0f), sine (1, 1.0f, std::numbers::pi) } };
    tvl::wtimport::morphFill (data, 3);
    ASSERT_EQ (data.frames.size(), 3u);

    // Half-way the sine has turned a quarter cycle (either way round): a cosine at full level.
    const auto& middle = data.frames[1];
    EXPECT_NEAR (peakOf (middle), 1.0f, 1e-5);
    EXPECT_NEAR (std::abs (middle[0]), 1.0f, 1e-5);
    EXPECT_NEAR (middle[512], 0.0f, 1e-5);
    // The first sample is near +1 or -1 depending on the direction of the turn; multiplying by it
    // removes that sign, so one expected curve serves both.
    for (size_t n = 0; n < 2048; n += 53)
        ASSERT_NEAR (middle[n] * middle[0], std::cos (kTwoPi * (double) n / 2048.0), 1e-5) << n;
}
