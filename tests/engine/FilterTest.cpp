#include "engine/voice/Filter.h"
#include "engine/dsp/Rng.h"

#include "../support/SettledFilterGain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace
{
using tvl::FilterType;
using Complex = std::complex<double>;

constexpr float kRate = 48000.0f;
constexpr double kPi = std::numbers::pi;

constexpr FilterType kAllTypes[] = { FilterType::svf_lp, FilterType::svf_bp, FilterType::svf_hp, FilterType::svf_notch,
                                     FilterType::ladder_lp24, FilterType::ladder_lp12, FilterType::comb, FilterType::formant };

struct Settings
{
    FilterType type;
    float cutoffHz;
    float resonance = 0.0f;
    float drive = 0.0f;
};

tvl::Filter preparedFilter (float rate = kRate)
{
    tvl::Filter filter;
    filter.prepare ({ rate, tvl::kRenderStep, 2 });
    return filter;
}

std::vector<float> noise (size_t length, float amplitude, std::uint32_t seed = 1)
{
    tvl::Rng rng (seed);
    std::vector<float> x (length);
    for (auto& v : x)
        v = amplitude * rng.bipolar();
    return x;
}

// Runs the same signal through both channels in control steps, re-setting the values each step
// as a voice does, and returns the left output.
std::vector<float> render (tvl::Filter& filter, const Settings& s, std::vector<float> left, float rate = kRate)
{
    std::vector<float> right = left;
    for (size_t i = 0; i < left.size(); i += tvl::kRenderStep)
    {
        const int n = (int) std::min<size_t> (tvl::kRenderStep, left.size() - i);
        filter.set (s.type, s.cutoffHz, s.resonance, s.drive, rate);
        filter.processBlock (left.data() + i, right.data() + i, n, 1.0f);
    }
    return left;
}

// Amplitude of the component at hz in x[from..], which must span whole cycles of it.
double amplitudeAt (const std::vector<float>& x, size_t from, double hz, double rate)
{
    Complex sum;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * std::polar (1.0, -2.0 * kPi * hz * (double) (i - from) / rate);
    return 2.0 * std::abs (sum) / (double) (x.size() - from);
}

// Analog prototype at normalised frequency w. Bilinear design with the cutoff prewarped maps
// probe f exactly onto w = tan (pi f / fs) / tan (pi fc / fs).
double prototypeGain (FilterType type, double w, double resonance)
{
    const Complex s (0.0, w);
    const double damping = 2.0 - 1.98 * resonance;
    const Complex svfDenominator = s * s + damping * s + 1.0;
    const Complex onePole = 1.0 / (1.0 + s);
    const double k = 4.2 * resonance;
    const double makeup = 1.0 + 0.5 * k;

    switch (type)
    {
        case FilterType::svf_lp:      return std::abs (1.0 / svfDenominator);
        case FilterType::svf_bp:      return std::abs (damping * s / svfDenominator);
        case FilterType::svf_hp:      return std::abs (s * s / svfDenominator);
        case FilterType::svf_notch:   return std::abs ((s * s + 1.0) / svfDenominator);
        case FilterType::ladder_lp24: return makeup * std::abs (std::pow (onePole, 4) / (1.0 + k * std::pow (onePole, 4)));
        case FilterType::ladder_lp12: return makeup * std::abs (std::pow (onePole, 2) / (1.0 + k * std::pow (onePole, 4)));
        default:                      return 0.0;
    }
}
}

TEST (Filter, SteadyStateGainFollowsThePrototype)
{
    struct Case { FilterType type; float cutoffHz, resonance; double probeHz; };
    const Case cases[] = {
        { FilterType::svf_lp, 1000.0f, 0.0f, 1000.0 },       // -6 dB at the cutoff
        { FilterType::svf_lp, 1000.0f, 0.5f, 1000.0 },
        { FilterType::svf_lp, 100.0f, 0.0f, 100.0 },
        { FilterType::svf_lp, 10000.0f, 0.2f, 10000.0 },
        { FilterType::svf_lp, 1000.0f, 0.0f, 4000.0 },
        { FilterType::svf_bp, 1000.0f, 0.0f, 1000.0 },       // unit gain at the centre
        { FilterType::svf_bp, 1000.0f, 1.0f, 1000.0 },
        { FilterType::svf_bp, 10000.0f, 0.5f, 10000.0 },
        { FilterType::svf_bp, 1000.0f, 0.5f, 250.0 },
        { FilterType::svf_hp, 1000.0f, 0.0f, 1000.0 },
        { FilterType::svf_hp, 1000.0f, 0.5f, 1000.0 },
        { FilterType::svf_hp, 1000.0f, 0.0f, 250.0 },
        { FilterType::svf_notch, 1000.0f, 0.3f, 1000.0 },
        { FilterType::svf_notch, 1000.0f, 0.3f, 4000.0 },
        { FilterType::ladder_lp24, 100.0f, 0.0f, 100.0 },    // -12 dB at the cutoff
        { FilterType::ladder_lp24, 1000.0f, 0.0f, 1000.0 },
        { FilterType::ladder_lp24, 10000.0f, 0.0f, 10000.0 },
        { FilterType::ladder_lp24, 1000.0f, 0.5f, 1000.0 },
        { FilterType::ladder_lp24, 1000.0f, 0.5f, 250.0 },
        { FilterType::ladder_lp24, 1000.0f, 0.0f, 4000.0 },
        { FilterType::ladder_lp12, 1000.0f, 0.0f, 1000.0 },
        { FilterType::ladder_lp12, 1000.0f, 0.5f, 1000.0 },
        { FilterType::ladder_lp12, 1000.0f, 0.0f, 4000.0 },
    };

    // A small level keeps the ladder's input tanh linear (relative error below 1e-6).
    constexpr float amplitude = 1.0e-3f;
    constexpr size_t settle = 48000, window = 24000;  // the window spans whole cycles of every probe

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (int) c.type << " cutoff " << c.cutoffHz << " reso " << c.resonance << " probe " << c.probeHz);
        std::vector<float> x (settle + window);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = amplitude * (float) std::sin (2.0 * kPi * c.probeHz * (double) i / kRate);

        auto filter = preparedFilter();
        const auto y = render (filter, { c.type, c.cutoffHz, c.resonance }, x);

        const double w = std::tan (kPi * c.probeHz / kRate) / std::tan (kPi * c.cutoffHz / kRate);
        const double expected = prototypeGain (c.type, w, c.resonance);
        // Single-precision recursion (slowest to settle at Q 50) and the tanh's residual
        // curvature: measured errors stay below 7e-6.
        EXPECT_NEAR (amplitudeAt (y, settle, c.probeHz, kRate) / amplitude, expected, 2.0e-5 * std::max (expected, 1.0));
    }
}

TEST (Filter, GainAtIsTheGainOfASettledSine)
{
    // Every type, an unknown one among them, at cutoffs low, middle and high in the range and
    // resonances from none to nearly full (the ladder stops short of 0.95, above which it rings
    // on its own), probed across the audible range and at the cutoff.
    struct Case { float rate, mix; std::vector<float> cutoffs; };
    const Case cases[] = {
        { 48000.0f, 1.0f, { 150.0f, 1500.0f, 9000.0f } },
        { 44100.0f, 1.0f, { 150.0f, 9000.0f } },
        { 48000.0f, 0.5f, { 1500.0f } },
    };
    const FilterType types[] = { FilterType::svf_lp, FilterType::svf_bp, FilterType::svf_hp, FilterType::svf_notch,
                                 FilterType::ladder_lp24, FilterType::ladder_lp12, FilterType::comb, FilterType::formant,
                                 (FilterType) 9 };

    for (const auto& c : cases)
        for (auto type : types)
            for (float cutoff : c.cutoffs)
                for (float resonance : { 0.0f, 0.6f, 0.9f })
                    for (float probe : { 35.0f, 400.0f, 3000.0f, 16000.0f, cutoff })
                    {
                        SCOPED_TRACE (testing::Message() << "type " << (int) type << ", cutoff " << cutoff << ", resonance "
                                                         << resonance << ", mix " << c.mix << " at " << c.rate << ": " << probe << " Hz");
                        const tvl::FilterSettings settings { type, cutoff, resonance, c.mix, c.rate };
                        const double expected = tvl::Filter::gainAt (settings, probe);
                        const double measured = filtertest::settledGain (settings, probe);

                        // Far down a notch or a slope the float recursion's noise, under 1e-6
                        // of the input (7e-7 measured), is all there is; above that the two
                        // agree within 0.01 dB (0.005 measured, the comb's read position rounded
                        // to float steps), far below a pixel of the display.
                        if (expected < 1.0e-3)
                            EXPECT_NEAR (measured, expected, 2.0e-6);
                        else
                            EXPECT_NEAR (20.0 * std::log10 (measured / expected), 0.0, 0.01);
                    }
}

TEST (Filter, GainAtIsZeroFromHalfTheRate)
{
    const tvl::FilterSettings settings { FilterType::svf_hp, 1000.0f, 0.0f, 0.5f, 32000.0f };
    EXPECT_GT (tvl::Filter::gainAt (settings, 15990.0f), 0.9f);
    EXPECT_EQ (tvl::Filter::gainAt (settings, 16000.0f), 0.0f);
    EXPECT_EQ (tvl::Filter::gainAt (settings, 20000.0f), 0.0f);
}

TEST (Filter, CutoffAndResonanceAreClamped)
{
    struct Case { FilterType type; float cutoffHz, resonance, actsAsCutoffHz, actsAsResonance; };
    const Case cases[] = {
        { FilterType::svf_lp, 5.0f, 0.3f, 10.0f, 0.3f },
        { FilterType::svf_lp, -100.0f, 0.3f, 10.0f, 0.3f },
        { FilterType::svf_lp, 30000.0f, 0.3f, 23520.0f, 0.3f },  // 0.49 * 48 kHz
        { FilterType::svf_bp, 1000.0f, -0.5f, 1000.0f, 0.0f },
        { FilterType::ladder_lp24, 1000.0f, 1.7f, 1000.0f, 1.0f },
        { FilterType::comb, 50000.0f, 0.2f, 23520.0f, 0.2f },
        { FilterType::formant, 1.0f, 0.5f, 10.0f, 0.5f },
    };

    const auto x = noise (4000, 0.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (int) c.type << " cutoff " << c.cutoffHz << " reso " << c.resonance);
        auto clamped = preparedFilter();
        auto reference = preparedFilter();
        EXPECT_EQ (render (clamped, { c.type, c.cutoffHz, c.resonance }, x),
                   render (reference, { c.type, c.actsAsCutoffHz, c.actsAsResonance }, x));
    }
}

TEST (Filter, DriveShapesTheInputWithTanh)
{
    // Drive 1 gives tanh (10 x) * 1.5 / sqrt (10), about 0.474; any drive above 0 switches the
    // stage in, with its gain of 1.5 at low levels.
    const float drives[] = { 0.001f, 0.5f, 1.0f, 1.3f };
    const auto x = noise (4000, 1.0f);

    for (float drive : drives)
    {
        SCOPED_TRACE (drive);
        const float gain = 1.0f + 9.0f * drive * drive;
        std::vector<float> shaped (x.size());
        for (size_t i = 0; i < x.size(); ++i)
            shaped[i] = std::tanh (x[i] * gain) * 1.5f / std::sqrt (gain);

        auto driven = preparedFilter();
        auto reference = preparedFilter();
        const auto y = render (driven, { FilterType::svf_lp, 2000.0f, 0.4f, drive }, x);
        const auto expected = render (reference, { FilterType::svf_lp, 2000.0f, 0.4f, 0.0f }, shaped);

        for (size_t i = 0; i < y.size(); ++i)
            // The shaped input's rounding and the drive's fast tanh (3e-7 relative) move the output by
            // well under 1e-6; a wrong gain or curve misses by far more.
            ASSERT_NEAR (y[i], expected[i], 1.0e-5f) << i;
    }
}

TEST (Filter, ZeroDriveLeavesTheInputUntouched)
{
    // Scaling by 4 is exact in floating point, so a linear path scales its output bit for bit.
    const auto x = noise (4000, 1.0f);
    std::vector<float> loud (x.size());
    std::transform (x.begin(), x.end(), loud.begin(), [] (float v) { return 4.0f * v; });

    auto quiet = preparedFilter();
    auto scaled = preparedFilter();
    auto y = render (quiet, { FilterType::svf_bp, 800.0f, 0.6f }, x);
    std::transform (y.begin(), y.end(), y.begin(), [] (float v) { return 4.0f * v; });
    EXPECT_EQ (render (scaled, { FilterType::svf_bp, 800.0f, 0.6f }, loud), y);
}

TEST (Filter, BlockEqualsPerSampleCallsInAnySplit)
{
    for (auto type : kAllTypes)
    {
        for (float drive : { 0.0f, 0.7f })
        {
            SCOPED_TRACE (testing::Message() << (int) type << " drive " << drive);
            auto perSample = preparedFilter();
            auto block = preparedFilter();
            tvl::Rng rng (7);
            const auto inLeft = noise (3000, 0.8f, 2);
            const auto inRight = noise (3000, 0.8f, 3);
            auto left = inLeft;
            auto right = inRight;
            constexpr float mix = 0.6f;

            for (size_t i = 0; i < left.size(); i += tvl::kRenderStep)
            {
                const float cutoff = 20.0f * std::pow (1000.0f, rng.uniform());
                const float reso = rng.uniform();
                perSample.set (type, cutoff, reso, drive, kRate);
                block.set (type, cutoff, reso, drive, kRate);

                const size_t end = std::min (left.size(), i + tvl::kRenderStep);
                for (size_t t = i; t < end; ++t)
                {
                    left[t] = inLeft[t] + (perSample.process (0, inLeft[t]) - inLeft[t]) * mix;
                    right[t] = inRight[t] + (perSample.process (1, inRight[t]) - inRight[t]) * mix;
                }

                // One step in two pieces, split at a random sample.
                const size_t split = i + (size_t) (rng.uniform() * (float) (end - i));
                auto blockLeft = inLeft;
                auto blockRight = inRight;
                block.processBlock (blockLeft.data() + i, blockRight.data() + i, (int) (split - i), mix);
                block.processBlock (blockLeft.data() + split, blockRight.data() + split, (int) (end - split), mix);

                for (size_t t = i; t < end; ++t)
                {
                    ASSERT_EQ (blockLeft[t], left[t]) << t;
                    ASSERT_EQ (blockRight[t], right[t]) << t;
                }
            }
        }
    }
}

TEST (Filter, ResetReproducesTheFirstOutput)
{
    const auto x = noise (3000, 0.9f);

    for (auto type : kAllTypes)
    {
        SCOPED_TRACE ((int) type);
        auto filter = preparedFilter();
        const Settings settings { type, 300.0f, 0.8f, 0.2f };
        const auto first = render (filter, settings, x);
        filter.reset();
        EXPECT_EQ (render (filter, settings, x), first);
    }
}

TEST (Filter, ChangingTypeKeepsTheMemories)
{
    // Types that share a structure read the same memories, so switching mid-stream must equal
    // running the second type from the start.
    struct Case { FilterType before, after; };
    const Case cases[] = {
        { FilterType::svf_lp, FilterType::svf_bp },
        { FilterType::svf_hp, FilterType::svf_notch },
        { FilterType::ladder_lp24, FilterType::ladder_lp12 },
    };
    const auto x = noise (2048, 0.7f);
    const std::vector<float> firstHalf (x.begin(), x.begin() + 1024);
    const std::vector<float> secondHalf (x.begin() + 1024, x.end());

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.before);
        auto switched = preparedFilter();
        auto reference = preparedFilter();
        render (switched, { c.before, 700.0f, 0.6f }, firstHalf);
        const auto expected = render (reference, { c.after, 700.0f, 0.6f }, x);
        EXPECT_EQ (render (switched, { c.after, 700.0f, 0.6f }, secondHalf),
                   std::vector<float> (expected.begin() + 1024, expected.end()));
    }
}

TEST (Filter, CombDelaysByOnePeriodOfTheCutoff)
{
    struct Case { float rate, cutoffHz; int lineLength; size_t delay; };
    const Case cases[] = {
        { 48000.0f, 1000.0f, 3204, 48 },
        { 48000.0f, 10.0f, 3204, 3201 },  // the longest delay the line allows, line length - 3
        { 44100.0f, 441.0f, 2944, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, cutoff " << c.cutoffHz);
        auto filter = preparedFilter (c.rate);
        EXPECT_EQ (filter.getCombLineLength(), c.lineLength);

        std::vector<float> impulse (4000, 0.0f);
        impulse[0] = 1.0f;
        const auto y = render (filter, { FilterType::comb, c.cutoffHz, 0.0f }, impulse, c.rate);

        // The dry half of the impulse, then silence until the first echo: half the tanh-limited line.
        EXPECT_FLOAT_EQ (y[0], 0.5f);
        const auto firstEcho = (size_t) (std::find_if (y.begin() + 1, y.end(), [] (float v) { return v != 0.0f; }) - y.begin());
        EXPECT_EQ (firstEcho, c.delay);
        EXPECT_FLOAT_EQ (y[firstEcho], 0.5f * std::tanh (1.0f));
    }
}

TEST (Filter, CombBeforePrepareIsSilent)
{
    tvl::Filter filter;
    filter.set (FilterType::comb, 1000.0f, 0.5f, 0.0f, kRate);
    EXPECT_EQ (filter.process (0, 1.0f), 0.0f);
    EXPECT_EQ (filter.process (1, 1.0f), 0.0f);

    std::vector<float> left (32, 0.5f), right (32, -0.5f);
    filter.processBlock (left.data(), right.data(), 32, 1.0f);
    EXPECT_EQ (left, std::vector<float> (32, 0.0f));
    EXPECT_EQ (right, std::vector<float> (32, 0.0f));
}

TEST (Filter, FormantPeaksSitOnTheVowelFormants)
{
    struct Case { float cutoffHz, rate; double f1, f2, f3; };
    const Case cases[] = {
        { 20.0f, 48000.0f, 730.0, 1090.0, 2440.0 },      // vowel 0
        { 20000.0f, 48000.0f, 300.0, 870.0, 2240.0 },    // vowel 4
        { 632.4555f, 48000.0f, 270.0, 2290.0, 3010.0 },  // 20 Hz * 1000^(1/2), vowel 2
        { 47.43416f, 48000.0f, 630.0, 1465.0, 2460.0 },  // 20 Hz * 1000^(1/8), halfway from vowel 0 to 1
        { 632.4555f, 6000.0f, 270.0, 2290.0, 2700.0 },   // F3 held at 0.45 * 6 kHz
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "cutoff " << c.cutoffHz << " at " << c.rate);
        auto filter = preparedFilter (c.rate);
        std::vector<float> impulse (16384, 0.0f);
        impulse[0] = 1.0f;
        const auto h = render (filter, { FilterType::formant, c.cutoffHz, 1.0f }, impulse, c.rate);

        for (double peak : { c.f1, c.f2, c.f3 })
        {
            // Resonance 1 gives the bands a Q of 20; the grid of 0.2 % steps resolves each peak
            // well inside its bandwidth of 5 %. The neighbouring bands' skirts pull a peak by up to
            // 0.4 %, while a wrong vowel or interpolation misses by 10 % or more.
            int best = 0;
            double bestGain = 0.0;
            for (int j = -20; j <= 20; ++j)
            {
                const double gain = amplitudeAt (h, 0, peak * (1.0 + 0.002 * j), c.rate);
                if (gain > bestGain)
                {
                    bestGain = gain;
                    best = j;
                }
            }
            EXPECT_LE (std::abs (best), 3) << "peak near " << peak;
        }
    }
}

TEST (Filter, FullResonanceFedNoiseStaysBounded)
{
    // At a fixed cutoff up to a quarter of the rate, each ladder stage's gain G is at most 0.5,
    // so stage and memory stay convex mixes of the tanh-limited input: |y| < 1 times the 3.1 makeup.
    for (auto type : { FilterType::ladder_lp24, FilterType::ladder_lp12 })
    {
        for (float cutoff : { 20.0f, 300.0f, 2000.0f, 12000.0f })
        {
            SCOPED_TRACE (testing::Message() << (int) type << " cutoff " << cutoff);
            auto filter = preparedFilter();
            const auto y = render (filter, { type, cutoff, 1.0f, 1.0f }, noise (96000, 4.0f));
            for (float v : y)
                ASSERT_LT (std::abs (v), 3.1f);
        }
    }

    // The comb line holds tanh values, so its output is at most (|x| + 1) / 2.
    {
        auto filter = preparedFilter();
        const auto x = noise (96000, 4.0f);
        const auto y = render (filter, { FilterType::comb, 200.0f, 1.0f }, x);
        for (size_t i = 0; i < y.size(); ++i)
            ASSERT_LE (std::abs (y[i]), (std::abs (x[i]) + 1.0f) * 0.5f);
    }
}

TEST (Filter, EveryTypeStaysFiniteUnderPerStepModulation)
{
    const auto x = noise (96000, 4.0f, 5);

    for (auto type : kAllTypes)
    {
        SCOPED_TRACE ((int) type);
        auto filter = preparedFilter();
        tvl::Rng rng (11);
        auto left = x;
        auto right = x;
        float peak = 0.0f;

        for (size_t i = 0; i < left.size(); i += tvl::kRenderStep)
        {
            // Cutoffs beyond both clamps, full resonance, heavy drive.
            filter.set (type, 5.0f * std::pow (6000.0f, rng.uniform()), 1.0f, 2.0f * rng.uniform(), kRate);
            filter.processBlock (left.data() + i, right.data() + i, tvl::kRenderStep, 1.0f);
            for (size_t t = i; t < i + tvl::kRenderStep; ++t)
            {
                ASSERT_TRUE (std::isfinite (left[t])) << t;
                peak = std::max (peak, std::abs (left[t]));
            }
        }

        // A state-variable output peaks at about 1 / damping = 50 times its drive-limited input
        // of at most 1.5; measured peaks stay below 50.
        EXPECT_LT (peak, 100.0f);
    }
}

TEST (FilterDesign, TangentStaysWithinItsBoundBelowHalfPi)
{
    // Every 16th float from 1e-5 (10 Hz at 3 MHz) up to 0.49 pi, the prewarp's whole range. The
    // bound is a few float steps: a cutoff lands within 1e-5 cent of where the exact tangent puts it.
    double worst = 0.0;
    const auto top = std::bit_cast<std::uint32_t> (0.49f * std::numbers::pi_v<float>);

    for (auto bits = std::bit_cast<std::uint32_t> (1.0e-5f); bits <= top; bits += 16)
    {
        const float x = std::bit_cast<float> (bits);
        const double exact = std::tan ((double) x);
        worst = std::max (worst, std::abs ((double) tvl::tanBelowHalfPi (x) - exact) / exact);
    }

    EXPECT_LT (worst, 3.0e-7) << worst;   // 2.2e-7 measured over every float of the range
    EXPECT_EQ (tvl::tanBelowHalfPi (0.0f), 0.0f);
}

TEST (FilterDesign, LaneDesignMatchesTheScalarBitForBit)
{
    // Cutoffs beyond both clamps, resonances outside 0..1 and three rates, eight at a time.
    tvl::Rng rng (17);
    const float rates[] = { 44100.0f, 48000.0f, 96000.0f };

    for (int i = 0; i < 20000; ++i)
    {
        tvl::Floats8 cutoffs, resonances, rates8;
        for (int l = 0; l < tvl::kLanes; ++l)
        {
            cutoffs[l] = 5.0f * std::pow (8000.0f, rng.uniform());
            resonances[l] = 1.4f * rng.uniform() - 0.2f;
            rates8[l] = rates[(size_t) (3.0f * rng.uniform()) % 3];
        }

        const auto cutoff = tvl::clampCutoff (cutoffs, rates8);
        const auto g = tvl::integratorGain (cutoff, rates8);
        const auto resonance = tvl::clampResonance (resonances);
        const auto ladder = tvl::designLadder (g, resonance);
        const auto svf = tvl::designSvf (g, tvl::svfDamping (resonance));

        for (int l = 0; l < tvl::kLanes; ++l)
        {
            const float c = tvl::clampCutoff (cutoffs[l], rates8[l]);
            const float r = tvl::clampResonance (resonances[l]);
            const auto scalarLadder = tvl::designLadder (tvl::integratorGain (c, rates8[l]), r);
            const auto scalarSvf = tvl::designSvf (tvl::integratorGain (c, rates8[l]), tvl::svfDamping (r));
            const float lane[] = { ladder.G[l], ladder.G2[l], ladder.G3[l], ladder.stateNorm[l], ladder.feedback[l],
                                   ladder.inputNorm[l], ladder.makeup[l], svf.g[l], svf.damping[l], svf.gPlusDamping[l], svf.norm[l] };
            const float scalar[] = { scalarLadder.G, scalarLadder.G2, scalarLadder.G3, scalarLadder.stateNorm, scalarLadder.feedback,
                                     scalarLadder.inputNorm, scalarLadder.makeup, scalarSvf.g, scalarSvf.damping, scalarSvf.gPlusDamping, scalarSvf.norm };
            ASSERT_EQ (std::memcmp (lane, scalar, sizeof (lane)), 0) << cutoffs[l] << " Hz, resonance " << resonances[l];
        }
    }
}
