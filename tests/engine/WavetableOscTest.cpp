/*
 * Renders short blocks with the unison wavetable oscillator and checks them against closed-form
 * sines, against a second oscillator, or against the same audio rendered in other block sizes. The
 * oscillator's phases carry over between calls: tests set them directly to choose where the table
 * is read, and read them back to see how far each copy moved. Several tests use a base frequency
 * of 0, which freezes the phases so that one sample shows a gain or a frame level.
 */
#include "OscTesting.h"

#include "engine/voice/WavetableOsc.h"
#include "engine/voice/WavetablePhases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace
{
using osctesting::sinTurns;
using tvl::WarpMode;

constexpr float kRate = 48000.0f;
// Gain of the near side at a full pan, where the far side is 0; the centre has 1 on both, so the
// summed power is 2 at either.
constexpr float kSqrt2 = std::numbers::sqrt2_v<float>;

// See WarpTest: linear reads of a 2048-point sine plus float rounding.
constexpr double kSineReadTolerance = 1.0e-5;

struct Output
{
    std::vector<float> left, right, mono;

    // Zeroed buffers matter because the oscillator adds into left and right.
    explicit Output (int n) : left ((size_t) n), right ((size_t) n), mono ((size_t) n) {}
};

Output render (tvl::WavetableOsc& osc, const tvl::WavetableOsc::Settings& s, float baseHz, int n)
{
    Output out (n);
    osc.render (s, baseHz, kRate, out.left.data(), out.right.data(), out.mono.data(), n);
    return out;
}

tvl::WavetableOsc::Settings settingsFor (const tvl::Wavetable& table)
{
    tvl::WavetableOsc::Settings s;
    // The settings keep a bare pointer, so the caller's table has to outlive them.
    s.table = &table;
    return s;
}

// Power of `signal` at `hz` (Goertzel), as the squared amplitude of a sine at that frequency.
double powerAt (const std::vector<float>& signal, double hz)
{
    const double w = 2.0 * std::numbers::pi * hz / (double) kRate;
    double s1 = 0.0, s2 = 0.0;

    for (float x : signal)
    {
        const double s0 = (double) x + 2.0 * std::cos (w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    // A sine of amplitude A gathers a magnitude of A * n / 2, so the factor 4 / n^2 turns its
    // square into A^2: 24000^2 * 4 / 48000^2 = 1 for amplitude 1 over 48000 samples.
    const double n = (double) signal.size();
    return (s1 * s1 + s2 * s2 - 2.0 * std::cos (w) * s1 * s2) * 4.0 / (n * n);
}
}

TEST (WavetableOsc, StartDrawsSixteenPhasesWhateverTheUnison)
{
    // Two generators with one seed run side by side: the reference repeats the draws the
    // oscillator should have made.
    tvl::Rng rng (1234), reference (1234);
    tvl::WavetableOsc osc;
    osc.start (0.5f, rng);

    for (size_t i = 0; i < osc.phases.size(); ++i)
        EXPECT_EQ (osc.phases[i], (double) (reference.uniform() * 0.5f)) << i;

    // Equal next values show that start drew exactly one number per phase; a draw more or less
    // would leave the two sequences out of step.
    EXPECT_EQ (rng.next(), reference.next());

    // Without random phase every copy restarts at 0 and nothing is drawn.
    osc.start (0.0f, rng);

    for (double phase : osc.phases)
        EXPECT_EQ (phase, 0.0);

    EXPECT_EQ (rng.next(), reference.next());
}

TEST (WavetableOsc, OscillatorsStartedFromEqualGeneratorsRenderIdenticalAudio)
{
    const auto table = osctesting::sineFrames ({ 0.3, 1.0 });
    auto s = settingsFor (*table);
    s.unison = 7;
    s.position = 0.6f;
    s.warp1 = WarpMode::bend_plus;
    s.warp1Amount = 0.4f;

    tvl::Rng rngA (99), rngB (99);
    tvl::WavetableOsc a, b;
    a.start (1.0f, rngA);
    b.start (1.0f, rngB);

    const auto outA = render (a, s, 311.0f, 480);
    const auto outB = render (b, s, 311.0f, 480);
    EXPECT_EQ (outA.left, outB.left);
    EXPECT_EQ (outA.right, outB.right);
    EXPECT_EQ (outA.mono, outB.mono);
}

TEST (WavetableOsc, SingleCopyPlaysItsPitchAtLevelAndPan)
{
    const auto table = osctesting::sineTable();
    auto s = settingsFor (*table);
    s.level = 0.5f;
    s.pan = 0.5f;
    s.pitch = 12.0f;   // an octave above 240 Hz: 480 Hz, a hundredth of a cycle per sample
    s.detune = 1.0f;   // no effect on a single copy

    tvl::WavetableOsc osc;
    osc.phases[0] = 0.3;
    const auto out = render (osc, s, 240.0f, 250);

    // A pan of 0.5 is an angle of 3/8 pi: sqrt 2 times its cosine is 0.5412 and times its sine
    // 1.3066, both then scaled by the level of 0.5. Mono takes neither the level nor the pan.
    const double gainLeft = 0.5 * 0.5411961001461971, gainRight = 0.5 * 1.3065629648763766;

    for (int j = 0; j < 250; ++j)
    {
        SCOPED_TRACE (j);
        const double expected = sinTurns (0.3 + 0.01 * j);
        ASSERT_NEAR (out.mono[(size_t) j], expected, kSineReadTolerance);
        ASSERT_NEAR (out.left[(size_t) j], expected * gainLeft, kSineReadTolerance);
        ASSERT_NEAR (out.right[(size_t) j], expected * gainRight, kSineReadTolerance);
    }

    // 250 steps of 0.01 from 0.3 reach 2.8, which wraps to 0.8.
    EXPECT_NEAR (osc.phases[0], 0.8, 1.0e-12);
}

TEST (WavetableOsc, DetuneSpreadsTheCopiesOverFiftyCents)
{
    const auto table = osctesting::sineTable();
    constexpr int n = 1000;
    constexpr double baseIncrement = 440.0 / 48000.0;

    // ratio: each copy's frequency over the base, 2^(detune * spread / 24).
    struct Case { int unison; float detune; std::vector<double> cents; };
    // The copies are spread evenly from -1 to 1, so five stand at -1, -0.5, 0, 0.5 and 1, and full
    // detune moves the outer ones by 50 cents. A single copy stands at the centre.
    const Case cases[] = {
        { 1, 1.0f, { 0.0 } },
        { 2, 1.0f, { -50.0, 50.0 } },
        { 3, 0.5f, { -25.0, 0.0, 25.0 } },
        { 5, 1.0f, { -50.0, -25.0, 0.0, 25.0, 50.0 } },
        { 4, 0.0f, { 0.0, 0.0, 0.0, 0.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.unison);
        auto s = settingsFor (*table);
        s.unison = c.unison;
        s.detune = c.detune;

        tvl::WavetableOsc osc;
        osc.phases.fill (0.125);
        render (osc, s, 440.0f, n);

        for (int i = 0; i < c.unison; ++i)
        {
            // At 440 Hz a thousand samples are 9.1667 cycles. The copy 50 cents down runs 0.97153
            // times that, 8.9057, and from 0.125 ends at 9.0307, a phase of 0.0307.
            const double cycles = 0.125 + n * baseIncrement * std::exp2 (c.cents[(size_t) i] / 1200.0);
            // A thousand double additions against one product: far below a float step of phase.
            EXPECT_NEAR (osc.phases[(size_t) i], cycles - std::floor (cycles), 1.0e-12) << "copy " << i;
        }

        for (int i = c.unison; i < tvl::kMaxUnison; ++i)
            EXPECT_EQ (osc.phases[(size_t) i], 0.125) << "idle copy " << i;
    }
}

TEST (WavetableOsc, DetunedCopiesSoundAsSeparatePartials)
{
    const auto table = osctesting::sineTable();
    auto s = settingsFor (*table);
    s.unison = 2;
    s.detune = 1.0f;
    s.level = 1.0f;

    tvl::WavetableOsc osc;
    const auto out = render (osc, s, 1000.0f, 48000);

    // Each copy is a sine of amplitude 1 in the mono mix at weight 1/2: power 0.25 at +-50 cents.
    // Over one second the other partial, 58 Hz away, leaks in by well under 1 %.
    const double low = 1000.0 * std::exp2 (-50.0 / 1200.0), high = 1000.0 * std::exp2 (50.0 / 1200.0);
    EXPECT_NEAR (powerAt (out.mono, low), 0.25, 0.01);
    EXPECT_NEAR (powerAt (out.mono, high), 0.25, 0.01);
    EXPECT_LT (powerAt (out.mono, 1000.0), 0.001);
}

TEST (WavetableOsc, EachCopyPansByItsSpreadAndGainsShareTheLevel)
{
    const auto table = osctesting::sineTable();

    // The copy under test stands at phase 0.25 (reads 1), the others at 0 (read 0); with a base
    // frequency of 0 nothing moves, so one sample shows that copy's two gains.
    struct Case { int unison, copy; float width, pan, left, right; };
    // A copy's pan is pan + width * spread, held to -1 to 1. With three copies, width 0.5 and pan
    // 0.5 they stand at 0, 0.5 and 1; the gains at 0.5 are sqrt 2 times the cosine and sine of 3/8
    // pi.
    const Case cases[] = {
        { 1, 0, 1.0f, 0.0f, 1.0f, 1.0f },
        { 2, 0, 1.0f, 0.0f, kSqrt2, 0.0f },
        { 2, 1, 1.0f, 0.0f, 0.0f, kSqrt2 },
        { 16, 0, 1.0f, 0.0f, kSqrt2, 0.0f },
        { 16, 15, 1.0f, 0.0f, 0.0f, kSqrt2 },
        { 3, 0, 0.5f, 0.5f, 1.0f, 1.0f },
        { 3, 1, 0.5f, 0.5f, 0.5411961f, 1.3065630f },
        { 3, 2, 0.5f, 0.5f, 0.0f, kSqrt2 },
        { 2, 0, 1.0f, -0.5f, kSqrt2, 0.0f },            // -1.5: past the left edge
        { 2, 1, 1.0f, -0.5f, 0.5411961f, 1.3065630f },  // +0.5
        { 4, 2, 0.0f, 0.0f, 1.0f, 1.0f },               // no width: every copy at the pan
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "unison " << c.unison << " copy " << c.copy << " width " << c.width << " pan " << c.pan);
        auto s = settingsFor (*table);
        s.unison = c.unison;
        s.width = c.width;
        s.pan = c.pan;
        s.level = 0.8f;

        tvl::WavetableOsc osc;
        osc.phases[(size_t) c.copy] = 0.25;
        const auto out = render (osc, s, 0.0f, 1);

        // The pan law's sine is good to 2.2e-7; the rest is float rounding.
        const float perCopy = 0.8f / std::sqrt ((float) c.unison);
        // Stereo gains share the level by the square root of the unison, mono by the unison
        // itself: one of sixteen copies gives 0.8 / 4 = 0.2 times its pan gain, but 1/16 in mono,
        // without the level.
        EXPECT_NEAR (out.left[0], c.left * perCopy, 1.0e-5);
        EXPECT_NEAR (out.right[0], c.right * perCopy, 1.0e-5);
        EXPECT_NEAR (out.mono[0], 1.0f / (float) c.unison, 1.0e-6);
    }
}

TEST (WavetableOsc, UnisonIsClampedToOneToSixteenCopies)
{
    const auto table = osctesting::sineTable();

    for (int unison : { -3, 0, 40 })
    {
        SCOPED_TRACE (unison);
        auto s = settingsFor (*table);
        s.unison = unison;
        tvl::WavetableOsc osc;
        render (osc, s, 480.0f, 10);

        // This shortcut holds for the three counts above, -3, 0 and 40, not for counts such as 2.
        const int copies = unison > 1 ? tvl::kMaxUnison : 1;
        // Ten steps of about 0.01 cannot wrap back to 0, so a phase above 0 marks a copy that was
        // rendered.
        for (int i = 0; i < tvl::kMaxUnison; ++i)
            EXPECT_EQ (osc.phases[(size_t) i] > 0.0, i < copies) << i;
    }
}

TEST (WavetableOsc, PositionMorphsBetweenNeighbouringFrames)
{
    // Four frames of amplitude 1/4, 2/4, 3/4 and 1, read at the sine's peak.
    const auto table = osctesting::sineFrames ({ 0.25, 0.5, 0.75, 1.0 });

    struct Case { float position; double amplitude; };
    // The position is scaled by the last frame index, 3: 0.5 gives 1.5, halfway between 0.5 and
    // 0.75, and 0.9 gives 2.7, so 0.75 + 0.7 * 0.25 = 0.925. At 1 there is no next frame to mix
    // in.
    const Case cases[] = {
        { 0.0f, 0.25 },
        { 1.0f / 3.0f, 0.5 },
        { 0.5f, 0.625 },    // halfway between frames 1 and 2
        { 0.9f, 0.925 },    // x = 2.7
        { 1.0f, 1.0 },      // frame 3 alone
        { -1.0f, 0.25 },    // clamped
        { 3.0f, 1.0 },
        { std::numeric_limits<float>::quiet_NaN(), 0.25 },   // counts as 0, never as a frame index
        { std::numeric_limits<float>::infinity(), 1.0 },
        { -std::numeric_limits<float>::infinity(), 0.25 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        auto s = settingsFor (*table);
        s.position = c.position;
        tvl::WavetableOsc osc;
        osc.phases[0] = 0.25;
        EXPECT_NEAR (render (osc, s, 0.0f, 1).mono[0], c.amplitude, 1.0e-5);   // float morph of float frames
    }
}

TEST (WavetableOsc, PhasesThatCannotIndexTheFrameReadAtItsStart)
{
    // The sine frame's sample 0 is 0; a read anywhere else, or a NaN fraction, would not give it.
    const auto table = osctesting::sineTable();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // A wrapped -0.75 would be 0.25 and read the peak of 1, so this case tells reading at the
    // start from wrapping.
    for (double phase : { (double) std::numeric_limits<float>::quiet_NaN(), (double) inf, (double) -inf, 1.0e30, -1.0e30, -0.75 })
    {
        SCOPED_TRACE (phase);
        auto s = settingsFor (*table);
        tvl::WavetableOsc osc;
        osc.phases[0] = phase;
        EXPECT_EQ (render (osc, s, 0.0f, 1).mono[0], 0.0f);
    }
}

TEST (WavetableOsc, MipLevelFollowsTheIncrementWidenedByTheWarps)
{
    // Cosines at harmonics 1 and 3: levels 0 to 8 keep both and read 1 at phase 0 (after the
    // peak scaling by 2), levels 9 and 10 keep the fundamental alone and read 0.5.
    std::vector<std::complex<double>> spectrum (4);
    // The index in the spectrum is the harmonic number. Both cosines are 1 at phase 0, so their
    // sum of 2 is the peak that is scaled to 1.
    spectrum[1] = { 1.0, 0.0 };
    spectrum[3] = { 1.0, 0.0 };
    const auto table = tvl::Wavetable::fromSpectra ("Two cosines", { spectrum });

    // 4800 Hz is a tenth of a cycle per sample: level 8. Widened by 2 it is level 9.
    const float zero = 0.0f;
    struct Case { const char* what; WarpMode warp1; float amount1; WarpMode warp2; float amount2; double expected; };
    // The widened increment decides the level. Sync widens by 1 + 7 * amount and fm by 1 + 6 *
    // amount, so 0.5 of fm gives 4. A factor of 1.2 makes 0.12, still level 8, while 1.2 * 1.2 =
    // 1.44 makes 0.144, level 9. Fold shapes the value after the read: level 8's 1 becomes sin
    // (1.05 * pi / 2), about 0.997.
    const Case cases[] = {
        { "no warp", WarpMode::none, 0.0f, WarpMode::none, 0.0f, 1.0 },
        { "sync by 2", WarpMode::sync, 1.0f / 7.0f, WarpMode::none, 0.0f, 0.5 },
        { "mirror by 2", WarpMode::mirror, 1.0f, WarpMode::none, 0.0f, 0.5 },
        { "pwm by 1.9", WarpMode::none, 0.0f, WarpMode::pwm, 0.5f, 0.5 },
        { "fm by 4", WarpMode::fm_sub, 0.5f, WarpMode::none, 0.0f, 0.5 },
        { "quantize widens nothing", WarpMode::quantize, 1.0f, WarpMode::none, 0.0f, 1.0 },
        { "fold widens nothing", WarpMode::fold, 0.01f, WarpMode::none, 0.0f, std::sin (1.05 * std::numbers::pi / 2.0) },
        { "1.2 alone stays", WarpMode::sync, 0.2f / 7.0f, WarpMode::none, 0.0f, 1.0 },
        { "1.2 twice multiplies", WarpMode::sync, 0.2f / 7.0f, WarpMode::fm_a, 0.2f / 6.0f, 0.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto s = settingsFor (*table);
        s.warp1 = c.warp1;
        s.warp1Amount = c.amount1;
        // A modulator of zero leaves the read at phase 0, so the fm cases differ by their level
        // alone. One value is enough for a render of one sample.
        s.warp1Source = &zero;
        s.warp2 = c.warp2;
        s.warp2Amount = c.amount2;
        s.warp2Source = &zero;

        tvl::WavetableOsc osc;
        EXPECT_NEAR (render (osc, s, 4800.0f, 1).mono[0], c.expected, 1.0e-5);   // a level's read differs by 0.5
    }
}

TEST (WavetableOsc, EachCopyReadsItsOwnMipLevel)
{
    // The table of the test above at 6000 Hz, an eighth of a cycle per sample, detuned by
    // +-50 cents: the lower copy (0.121) still reads level 8 (1), the upper (0.129) level 9 (0.5).
    std::vector<std::complex<double>> spectrum (4);
    spectrum[1] = { 1.0, 0.0 };
    spectrum[3] = { 1.0, 0.0 };
    const auto table = tvl::Wavetable::fromSpectra ("Two cosines", { spectrum });

    auto s = settingsFor (*table);
    s.unison = 2;
    s.detune = 1.0f;
    tvl::WavetableOsc osc;
    // One level shared by both copies would give 1 or 0.5 here, not 0.75.
    EXPECT_NEAR (render (osc, s, 6000.0f, 1).mono[0], (1.0 + 0.5) / 2.0, 1.0e-5);
}

TEST (WavetableOsc, PhasesStayInUnitRangeAboveTheSampleRate)
{
    // Note 108 four octaves up: 440 * 2^(87 / 12), about 66.5 kHz, 1.39 cycles per sample.
    const auto table = osctesting::sineTable();
    auto s = settingsFor (*table);
    s.pitch = 48.0f;
    s.unison = 3;
    // Note 108 lies 39 semitones above 440 Hz, and the pitch of 48 multiplies by 2^4 = 16, the
    // factor used for the increment below.
    const float baseHz = 440.0f * std::exp2 (39.0f / 12.0f);

    tvl::WavetableOsc osc;
    const auto out = render (osc, s, baseHz, 100);

    for (int i = 0; i < 3; ++i)
    {
        // An increment of 1.39 can carry a phase of 0.9 to 2.29, so taking off a single 1 would
        // not bring it back into range.
        EXPECT_GE (osc.phases[(size_t) i], 0.0);
        EXPECT_LT (osc.phases[(size_t) i], 1.0);
    }

    const double increment = (double) baseHz * 16.0 / (double) kRate;
    const double cycles = 100.0 * increment;
    EXPECT_NEAR (osc.phases[1], cycles - std::floor (cycles), 1.0e-9);

    for (float x : out.mono)
        ASSERT_TRUE (std::isfinite (x));
}

TEST (WavetableOsc, WithoutFramesItIsSilent)
{
    const auto empty = tvl::Wavetable::fromSpectra ("Empty", {});

    // The cast gives both list entries one type; a plain nullptr would leave the list without a
    // common type.
    for (const tvl::Wavetable* table : { (const tvl::Wavetable*) nullptr, empty.get() })
    {
        tvl::WavetableOsc::Settings s;
        s.table = table;
        tvl::WavetableOsc osc;
        osc.phases[0] = 0.5;

        // The fill values tell the outcomes apart: mono has to be cleared from 7 to 0, while the
        // stereo pair keeps its 0.25 and the phase its 0.5, since nothing is added and nothing
        // advances.
        std::vector<float> left (16, 0.25f), right (16, 0.25f), mono (16, 7.0f);
        osc.render (s, 440.0f, kRate, left.data(), right.data(), mono.data(), 16);

        EXPECT_EQ (mono, std::vector<float> (16, 0.0f));
        EXPECT_EQ (left, std::vector<float> (16, 0.25f));
        EXPECT_EQ (right, std::vector<float> (16, 0.25f));
        EXPECT_EQ (osc.phases[0], 0.5);
    }
}

TEST (WavetableOsc, AddsIntoTheStereoPairAndOverwritesMono)
{
    const auto table = osctesting::sineTable();
    auto s = settingsFor (*table);
    s.level = 1.0f;

    tvl::WavetableOsc osc;
    osc.phases[0] = 0.25;
    // The frozen phase reads 1 at centre gain 1: left goes from 0.5 to 1.5 and right from -0.5 to
    // 0.5, while mono loses its 9.
    float left = 0.5f, right = -0.5f, mono = 9.0f;
    osc.render (s, 0.0f, kRate, &left, &right, &mono, 1);

    EXPECT_NEAR (left, 1.5f, 1.0e-6);
    EXPECT_NEAR (right, 0.5f, 1.0e-6);
    EXPECT_NEAR (mono, 1.0f, 1.0e-6);
}

TEST (WavetableOsc, OneCallEqualsTheSameAudioInPieces)
{
    const auto table = osctesting::sineFrames ({ 1.0, 0.4, 0.8 });
    std::vector<float> source (203);
    for (size_t j = 0; j < source.size(); ++j)
        source[j] = (float) sinTurns ((double) j / 37.0);

    auto s = settingsFor (*table);
    s.unison = 6;
    s.position = 0.3f;
    s.warp1 = WarpMode::fm_b;
    s.warp1Amount = 0.7f;
    s.warp1Source = source.data();
    s.warp2 = WarpMode::rm_sub;
    s.warp2Amount = 0.5f;
    s.warp2Source = source.data();

    tvl::Rng rng;
    tvl::WavetableOsc whole;
    whole.start (1.0f, rng);
    // The copy has to be made after start and before the first render, or the two would begin at
    // different phases.
    auto pieces = whole;
    const auto expected = render (whole, s, 523.0f, (int) source.size());

    Output out ((int) source.size());
    int offset = 0;

    // The uneven lengths add up to 203. Splitting must change no bit, so a render may not depend
    // on where a call begins, and each piece needs its modulators moved by the same offset as its
    // output.
    for (int length : { 1, 16, 5, 40, 17, 3, 121 })
    {
        auto piece = s;
        piece.warp1Source = source.data() + offset;
        piece.warp2Source = source.data() + offset;
        pieces.render (piece, 523.0f, kRate, out.left.data() + offset, out.right.data() + offset, out.mono.data() + offset, length);
        offset += length;
    }

    ASSERT_EQ (offset, (int) source.size());
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
    EXPECT_EQ (out.mono, expected.mono);
    EXPECT_EQ (pieces.phases, whole.phases);
}

TEST (WavetableOsc, WholeStepsMatchSampleBySampleRenderingBitForBit)
{
    // A whole step reads eight samples per vector; single samples take the one-by-one read.
    // Both perform the same operations per sample, so every bit must agree.
    const auto table = osctesting::sineFrames ({ 1.0, 0.4, 0.8 });
    std::vector<float> source (64);
    for (size_t j = 0; j < source.size(); ++j)
        source[j] = (float) sinTurns ((double) j / 23.0);

    struct Case { int unison; WarpMode warp1, warp2; };
    // The counts include 1, multiples of four, and 5 and 9 just past them, combined with warps
    // that bend the phase, shape the read value or follow a source.
    const Case cases[] = {
        { 1, WarpMode::none, WarpMode::none },
        { 4, WarpMode::bend_plus, WarpMode::mirror },
        { 5, WarpMode::fm_a, WarpMode::fold },
        { 8, WarpMode::sync, WarpMode::quantize },
        { 9, WarpMode::mirror, WarpMode::am_b },
        { 16, WarpMode::pwm, WarpMode::asym },
        { 16, WarpMode::sync, WarpMode::fold },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "unison " << c.unison << " warps " << (int) c.warp1 << ", " << (int) c.warp2);
        auto s = settingsFor (*table);
        s.unison = c.unison;
        s.position = 0.3f;
        s.detune = 0.6f;
        s.warp1 = c.warp1;
        s.warp1Amount = 0.45f;
        s.warp2 = c.warp2;
        s.warp2Amount = 0.7f;

        tvl::Rng rng (7);
        tvl::WavetableOsc whole;
        whole.start (1.0f, rng);
        auto single = whole;

        s.warp1Source = s.warp2Source = source.data();
        const auto expected = render (whole, s, 1234.0f, (int) source.size());

        Output out ((int) source.size());
        for (size_t j = 0; j < source.size(); ++j)
        {
            // Each one-sample call has to see its own modulator sample; left at the buffer's
            // start, every call would use sample 0.
            s.warp1Source = s.warp2Source = source.data() + j;
            single.render (s, 1234.0f, kRate, out.left.data() + j, out.right.data() + j, out.mono.data() + j, 1);
        }

        EXPECT_EQ (out.left, expected.left);
        EXPECT_EQ (out.right, expected.right);
        EXPECT_EQ (out.mono, expected.mono);
        EXPECT_EQ (single.phases, whole.phases);
    }
}

TEST (WavetableOsc, PhasesInLanesAdvanceLikeEachCopyOnItsOwn)
{
    // Random phases and increments below 1, some copies wrapping within the step.
    tvl::Rng rng (2024);

    for (int numCopies : { 5, 7, 8, 12, 16 })
    {
        for (int n : { 1, 7, 9, 16 })
        {
            SCOPED_TRACE (testing::Message() << numCopies << " copies, " << n << " samples");
            std::array<double, tvl::kMaxUnison> phases {};
            tvl::CopyIncrements increments {};

            // All sixteen phases are random but increments beyond numCopies stay 0, so the
            // comparison of the whole arrays also shows that idle copies keep their phases.
            for (int i = 0; i < tvl::kMaxUnison; ++i)
                phases[(size_t) i] = (double) rng.uniform();

            for (int i = 0; i < numCopies; ++i)
                increments[(size_t) i] = (double) rng.uniform() * 0.2;

            auto lanePhases = phases;
            tvl::CopyRows expected {}, rows {};
            tvl::advancePhasesCopyByCopy<false> (phases, increments, expected, numCopies, n);
            tvl::advancePhasesInLanes (lanePhases, increments, rows, numCopies, n);

            EXPECT_EQ (lanePhases, phases);

            // Each copy's row starts kRenderStep values after the one before. Just the first n of
            // each row are compared, as the rest is not part of the step.
            for (int i = 0; i < numCopies; ++i)
                for (int j = 0; j < n; ++j)
                    ASSERT_EQ (rows[(size_t) (i * tvl::kRenderStep + j)], expected[(size_t) (i * tvl::kRenderStep + j)])
                        << "copy " << i << " sample " << j;
        }
    }
}

TEST (WavetableOsc, ChangedSettingsTakeEffectAtTheNextStep)
{
    // The per-copy set-up is kept while the settings repeat: a change of any one of them must
    // give what a fresh oscillator at the same phases renders with the new settings.
    const auto table = osctesting::sineFrames ({ 1.0, 0.4, 0.8 });
    const auto otherTable = osctesting::sineFrames ({ 0.2, 1.0, 0.5 });
    const std::vector<float> silentSource ((size_t) tvl::kRenderStep, 0.0f);   // the FM warp reads a whole step

    // warp2Source is set although the second warp is off, so that the case switching it on has a
    // source to read.
    auto base = settingsFor (*table);
    base.unison = 6;
    base.position = 0.3f;
    base.warp1 = WarpMode::sync;
    base.warp1Amount = 0.2f;
    base.warp2Source = silentSource.data();

    struct Case { const char* what; std::function<void (tvl::WavetableOsc::Settings&, float&)> change; };
    const Case cases[] = {
        { "table", [&] (auto& s, float&) { s.table = otherTable.get(); } },
        { "position", [] (auto& s, float&) { s.position = 0.8f; } },
        { "pitch", [] (auto& s, float&) { s.pitch = 7.0f; } },
        { "level", [] (auto& s, float&) { s.level = 0.2f; } },
        { "pan", [] (auto& s, float&) { s.pan = -0.4f; } },
        { "unison", [] (auto& s, float&) { s.unison = 3; } },
        { "detune", [] (auto& s, float&) { s.detune = 0.9f; } },
        { "width", [] (auto& s, float&) { s.width = 0.3f; } },
        { "warp mode", [] (auto& s, float&) { s.warp1 = WarpMode::pwm; } },
        { "warp amount (mip level)", [] (auto& s, float&) { s.warp1Amount = 1.0f; } },
        { "second warp", [] (auto& s, float&) { s.warp2 = WarpMode::fm_noise; s.warp2Amount = 1.0f; } },
        { "base frequency", [] (auto&, float& hz) { hz = 4000.0f; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        tvl::Rng rng (5);
        tvl::WavetableOsc osc;
        osc.start (1.0f, rng);
        // This first render leaves the set-up of the old settings in osc; without it no case could
        // show a stale value.
        render (osc, base, 440.0f, 16);

        auto changed = base;
        float hz = 440.0f;
        c.change (changed, hz);

        tvl::WavetableOsc fresh;
        // Phases are taken after that first render, so the fresh oscillator starts where osc
        // stands, but without any kept set-up.
        fresh.phases = osc.phases;
        const auto expected = render (fresh, changed, hz, 16);
        const auto out = render (osc, changed, hz, 16);

        EXPECT_EQ (out.left, expected.left);
        EXPECT_EQ (out.right, expected.right);
        EXPECT_EQ (out.mono, expected.mono);
    }
}
