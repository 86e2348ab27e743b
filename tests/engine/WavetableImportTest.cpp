/*
 * Feeds synthetic sines and ramps of known period to the wavetable import functions and checks the
 * frames that come back. Some tests cover the choice of route by length and frame-size hint,
 * others the routes themselves: framed audio, a single cycle, and cycles cut from a longer sound
 * by pitch detection. Expected values follow from the input's formula, so the tolerances cover
 * interpolation and float rounding.
 */
#include "engine/wavetable/WavetableImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double kRate = 44100.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A sine of `periodSamples` (fractional) after `leadIn` zeros.
std::vector<float> tone (size_t n, double periodSamples, float amplitude = 0.8f, size_t leadIn = 0)
{
    std::vector<float> x (n, 0.0f);
    // The phase offset of 0.3 makes the first sample after the lead-in amplitude * sin 0.3, about
    // 0.24 at 0.8, so the sound is audible exactly at leadIn instead of starting with one more
    // zero.
    for (size_t i = leadIn; i < n; ++i)
        x[i] = amplitude * (float) std::sin (kTwoPi * (double) (i - leadIn) / periodSamples + 0.3);
    return x;
}

// A steady rise: no lag makes it resemble itself, so it has no pitch.
std::vector<float> ramp (size_t n, float from, float to)
{
    std::vector<float> x (n);
    for (size_t i = 0; i < n; ++i)
        x[i] = from + (to - from) * (float) i / (float) n;
    return x;
}

float peakOf (const tvl::WavetableData& data)
{
    float peak = 0.0f;
    for (const auto& frame : data.frames)
        for (float x : frame)
            peak = std::max (peak, std::abs (x));
    return peak;
}

// A fatal assertion needs a void function and leaves just this helper, so a failing caller still
// runs on to its next line. A table without frames passes.
void expectAllFramesFull (const tvl::WavetableData& data)
{
    for (const auto& frame : data.frames)
        ASSERT_EQ (frame.size(), (size_t) tvl::kFrameSize);
}
}

TEST (WavetableImport, AutoImportChoosesItsRouteByLengthAndHint)
{
    struct Case { size_t n; int hint; size_t frames; };
    // At hint 0, 4096 samples are two whole frames, while 4097 is no multiple of 2048 and goes to
    // the 64 detected cycles; 3000 and 1000 are expected as one cycle each. A hint of 600 cuts
    // 6000 samples into 10 frames, but a hint of 10000 exceeds the sound and counts for nothing.
    const Case cases[] {
        { 2048, 0, 1 }, { 4096, 0, 2 }, { 524288, 0, 256 }, { 526336, 0, 64 },   // 257 frames' worth: detected cycles
        { 6000, 600, 10 }, { 6000, 10000, 64 }, { 2048, 2048, 1 },
        { 3000, 0, 1 }, { 1000, 0, 1 }, { 4097, 0, 64 }, { 8192, 0, 4 },
        { 0, 0, 0 }, { 0, 600, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "n " << c.n << " hint " << c.hint);
        const auto data = tvl::wtimport::autoImport ("imported", tone (c.n, 100.0), kRate, c.hint);
        EXPECT_EQ (data.name, "imported");
        EXPECT_EQ (data.frames.size(), c.frames);
        expectAllFramesFull (data);

        if (c.frames > 0)
        {
            EXPECT_NEAR (peakOf (data), 1.0f, 1e-6);
        }
    }
}

TEST (WavetableImport, WholeFramesAreCopiedWithoutTheirMeanAndOtherSizesResampled)
{
    // The 0.25 offset shows that the mean is removed, and the 0.5 amplitude that the peak is
    // scaled to 1: sample 512 goes from 0.75 to 0.5 and then to 1.
    std::vector<float> frame (2048);
    for (size_t n = 0; n < frame.size(); ++n)
        frame[n] = 0.25f + 0.5f * (float) std::sin (kTwoPi * (double) n / 2048.0);

    const auto copied = tvl::wtimport::autoImport ("x", frame, kRate, 0);
    ASSERT_EQ (copied.frames.size(), 1u);
    // The mean of the sampled sine is 0.25 up to float rounding, so the copy is the sine itself.
    for (size_t n = 0; n < frame.size(); ++n)
        ASSERT_NEAR (copied.frames[0][n], (frame[n] - 0.25f) / 0.5f, 1e-6) << n;

    // 600-sample frames of a 600-sample sine come back as 2048-sample sines.
    const auto resampled = tvl::wtimport::autoImport ("x", tone (6000, 600.0, 0.5f), kRate, 600);
    ASSERT_EQ (resampled.frames.size(), 10u);
    for (const auto& f : resampled.frames)
        for (size_t n = 0; n < f.size(); n += 64)
            ASSERT_NEAR (f[n], std::sin (kTwoPi * (double) n / 2048.0 + 0.3), 1e-4) << n;   // cubic interpolation error
}

TEST (WavetableImport, FramedAudioKeepsWholeFramesUpToTheMost)
{
    struct Case { int frameSize; size_t n; size_t frames; };
    // 300 frames' worth stops at 256, and a remainder is dropped: 5999 samples hold nine frames of
    // 600 and 599 left over. Frame sizes of 0 and -5 are expected to act as 1, giving ten frames
    // from ten samples.
    const Case cases[] {
        { 2048, 300 * 2048, 256 }, { 2048, 2047, 0 }, { 600, 6000, 10 }, { 600, 5999, 9 },
        { 1, 10, 10 }, { 0, 10, 10 }, { -5, 10, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "frame size " << c.frameSize << " n " << c.n);
        const auto data = tvl::wtimport::fromFramedAudio ("f", tone (c.n, 37.0), c.frameSize);
        EXPECT_EQ (data.frames.size(), c.frames);
        expectAllFramesFull (data);
    }
}

TEST (WavetableImport, ResamplingWrapsAroundTheCycle)
{
    // Catmull-Rom through one cycle of 0, 1, 0, -1: sample 0's left neighbour is the last sample.
    const auto data = tvl::wtimport::fromSingleCycle ("c", { 0.0f, 1.0f, 0.0f, -1.0f });
    ASSERT_EQ (data.frames.size(), 1u);
    const auto& f = data.frames[0];

    // Output j reads the cycle at j / 512. At 256 that is halfway between samples 0 and 1, with
    // neighbours -1, 0, 1, 0: (1 + 0 + 9 - 0) / 16 = 0.625. Without the wrap the left neighbour's
    // share of 1/16 would be missing.
    struct Case { size_t j; float expected; };
    const Case cases[] { { 0, 0.0f }, { 256, 0.625f }, { 512, 1.0f }, { 768, 0.625f }, { 1024, 0.0f },
                         { 1280, -0.625f }, { 1536, -1.0f }, { 1792, -0.625f } };

    for (const auto& c : cases)
        EXPECT_NEAR (f[c.j], c.expected, 1e-6) << c.j;

    EXPECT_NEAR (f[2047], f[1] * -1.0f, 1e-6);   // odd symmetry across the wrap

    // One sample is its own mean, so nothing is left to scale and the frame must be exact zeros,
    // not the NaN of 0 / 0.
    const auto single = tvl::wtimport::fromSingleCycle ("c", { 0.7f });
    ASSERT_EQ (single.frames.size(), 1u);
    EXPECT_EQ (single.frames[0], std::vector<float> (2048, 0.0f));
    EXPECT_TRUE (tvl::wtimport::fromSingleCycle ("c", {}).frames.empty());
}

TEST (WavetableImport, NormaliseRemovesEachMeanAndScalesAllFramesByOnePeak)
{
    tvl::WavetableData data;
    data.frames = { std::vector<float> (8, 0.5f), {}, { 0.3f, 0.9f, 0.3f, -0.3f }, { 0.1f, -0.1f } };
    tvl::wtimport::normalise (data);

    // Frame 2 has mean 0.3 and then peaks at 0.6; frame 3 keeps its level relative to it.
    EXPECT_EQ (data.frames[0], std::vector<float> (8, 0.0f));
    EXPECT_TRUE (data.frames[1].empty());
    // The peak is taken after the means are gone: 0.9 - 0.3 = 0.6 becomes 1. Dividing by the raw
    // 0.9 would leave 0.67 here.
    const std::vector<float> loud { 0.0f, 1.0f, 0.0f, -1.0f };
    const std::vector<float> quiet { 0.1f / 0.6f, -0.1f / 0.6f };
    for (size_t i = 0; i < loud.size(); ++i)
        EXPECT_NEAR (data.frames[2][i], loud[i], 1e-6);
    for (size_t i = 0; i < quiet.size(); ++i)
        EXPECT_NEAR (data.frames[3][i], quiet[i], 1e-6);

    tvl::WavetableData faint;
    faint.frames = { { 5e-7f, -5e-7f }, std::vector<float> (4, 0.0f) };
    const auto before = faint.frames;
    tvl::wtimport::normalise (faint);
    EXPECT_EQ (faint.frames, before);
}

TEST (WavetableImport, DetectPeriodFindsPitchesInsideItsRangeOnly)
{
    struct Case { const char* what; std::vector<float> x; double rate, expected, tolerance; };
    // Periods are in samples, so 55.125 Hz is 800 of them at 44100 but about 870.7 at 48000. At
    // 44100 the 2 kHz limit is 22.05 samples, between the accepted 23 and the refused 21. A
    // tolerance of 0 demands exactly 0, which a NaN would fail as well.
    const Case cases[] {
        { "441 Hz", tone (2646, 100.0), kRate, 100.0, 0.05 },
        { "just under 2 kHz", tone (2646, 23.0), kRate, 23.0, 0.05 },
        { "55.125 Hz at 48 kHz", tone (4096, 800.0 * 48000.0 / 44100.0), 48000.0, 800.0 * 48000.0 / 44100.0, 0.1 },
        { "too short to search", tone (40, 10.0), kRate, 0.0, 0.0 },
        { "above 2 kHz, refined below the shortest lag", tone (2646, 21.0), kRate, 0.0, 0.0 },
        { "silence", std::vector<float> (2646, 0.0f), kRate, 0.0, 0.0 },
        { "steady rise", ramp (2646, -1.0f, 1.0f), kRate, 0.0, 0.0 },
        { "no sample rate", tone (2646, 100.0), 0.0, 0.0, 0.0 },
        { "sample rate not a number", tone (2646, 100.0), std::nan (""), 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (tvl::wtimport::detectPeriod (c.x.data(), (int) c.x.size(), c.rate), c.expected, c.tolerance);
    }
}

TEST (WavetableImport, FromSampleTakesOnePitchedCycleFromEachWindow)
{
    const auto sound = tone (44100, 100.0, 0.6f, 500);
    const auto data = tvl::wtimport::fromSample ("s", sound, kRate, 64);
    ASSERT_EQ (data.frames.size(), 64u);
    expectAllFramesFull (data);

    // Each frame is one sine cycle from the last sample at or below zero before a rising
    // crossing, so it starts at most one sample (0.063 rad) early.
    for (const auto& f : data.frames)
    {
        EXPECT_GE (f[0], -0.07f);
        EXPECT_LE (f[0], 1e-3f);
        EXPECT_NEAR (f[512], 1.0f, 3e-3);
        EXPECT_NEAR (f[1536], -1.0f, 3e-3);
    }
}

TEST (WavetableImport, FromSampleGivesTheRequestedCountOrNone)
{
    const auto sound = tone (8000, 100.0);

    // Sixty-four windows of 0.06 s do not fit side by side in 8000 samples, so they have to
    // overlap; a count of 0 or less gives no frames.
    for (int count : { -3, 0, 1, 2, 5, 64 })
    {
        SCOPED_TRACE (count);
        EXPECT_EQ (tvl::wtimport::fromSample ("s", sound, kRate, count).frames.size(), (size_t) std::max (count, 0));
    }
}

TEST (WavetableImport, FromSampleWithoutAnyPitchTakesFadedSnapshots)
{
    const auto data = tvl::wtimport::fromSample ("s", ramp (20000, 0.0f, 1.0f), kRate, 64);
    ASSERT_EQ (data.frames.size(), 64u);
    EXPECT_NEAR (peakOf (data), 1.0f, 1e-6);

    for (const auto& f : data.frames)
    {
        // Both ends fade to the same zero; between the fades the ramp rises evenly.
        EXPECT_EQ (f[0], f[2047]);
        EXPECT_LT (f[0], f[64]);
        EXPECT_NEAR (f[1000] - f[999], f[200] - f[199], 1e-6);
    }
}

TEST (WavetableImport, FromSampleReusesTheLastPitchInAWindowWithoutOne)
{
    auto sound = tone (20000, 100.0);
    const auto rise = ramp (20000, 0.0f, 10.0f);
    sound.insert (sound.end(), rise.begin(), rise.end());

    const int window = (int) (0.06 * kRate);
    const float* lastWindow = sound.data() + sound.size() - (size_t) window - 400;
    // The reuse is put to the test only if this window has no pitch of its own, so that
    // precondition is checked first.
    ASSERT_EQ (tvl::wtimport::detectPeriod (lastWindow, window, kRate), 0.0);

    const auto data = tvl::wtimport::fromSample ("s", sound, kRate, 64);
    // The rise climbs to 10, but 100 samples of it span just 0.05, so once each mean is gone the
    // tone still sets the peak.
    ASSERT_EQ (data.frames.size(), 64u);

    // The last frame is one 100-sample stretch of the rise (5e-4 a sample), scaled by the tone's
    // 1 / 0.8: 78 samples lie between its samples 200 and 1800. A faded snapshot of 2048 samples
    // would rise twenty times as much.
    const auto& last = data.frames.back();
    EXPECT_NEAR (last[1800] - last[200], 78.125f * 5e-4f / 0.8f, 3e-3);
}

TEST (WavetableImport, FromSampleShorterThanAWindowBecomesOneCycleFromTheFirstAudibleSample)
{
    // The 100 zeros are skipped and the remaining 1000 samples are one period. The whole is
    // shorter than a 0.06 s window, so 64 requested frames become one, equal bit for bit to the
    // single-cycle import.
    const auto sound = tone (1100, 1000.0, 0.9f, 100);
    const auto data = tvl::wtimport::fromSample ("s", sound, kRate, 64);
    const auto expected = tvl::wtimport::fromSingleCycle ("s", { sound.begin() + 100, sound.end() });

    ASSERT_EQ (data.frames.size(), 1u);
    EXPECT_EQ (data.frames, expected.frames);
}
