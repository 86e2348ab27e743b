#include "engine/fx/Distortion.h"

#include "FxModuleTesting.h"

#include "engine/dsp/FastTanh.h"
#include "engine/dsp/Halfband.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/SineApprox.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace
{
using fxtest::rms;
using tvl::DistMode;
using tvl::FxField;

constexpr float kRate = 48000.0f;

struct DistSettings
{
    DistMode mode = DistMode::soft;
    float drive = 0.4f, toneHz = 20000.0f, mix = 1.0f;
};

class DistortionRun : public fxtest::ModuleRun<tvl::Distortion>
{
public:
    explicit DistortionRun (const DistSettings& s)
        : ModuleRun (fxtest::fxValues ({ { FxField::dist_mode, (float) s.mode }, { FxField::dist_drive, s.drive },
                                         { FxField::dist_tone, s.toneHz }, { FxField::dist_mix, s.mix } }),
                     kRate)
    {
    }
};

const DistMode kAllModes[] = { DistMode::soft, DistMode::hard, DistMode::fold,
                               DistMode::tube, DistMode::crush, DistMode::rectify };

// The Fourier coefficient of x at `hz` over [from, end), which must hold whole cycles.
std::complex<double> component (const std::vector<float>& x, double hz, size_t from)
{
    std::complex<double> sum;

    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * std::polar (1.0, -2.0 * std::numbers::pi * hz * (double) i / kRate);

    return sum * (2.0 / (double) (x.size() - from));
}

double mean (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;

    for (size_t i = from; i < x.size(); ++i)
        sum += x[i];

    return sum / (double) (x.size() - from);
}

// The held values of the crush mode, recovered from the tone low-pass output by inverting
// y[n] = y[n-1] + (h[n] - y[n-1]) c.
std::vector<double> heldValues (const std::vector<float>& y, float toneHz)
{
    const double c = 1.0 - std::exp (-2.0 * std::numbers::pi * toneHz / kRate);
    std::vector<double> held (y.size());
    double previous = 0.0;

    for (size_t i = 0; i < y.size(); ++i)
    {
        held[i] = previous + ((double) y[i] - previous) / c;
        previous = y[i];
    }

    return held;
}
/** The oversampled modes one sample at a time, straight from their definition, with the
    half-band filters' per-sample calls; `exact` shapes with std::tanh and std::sin in place of
    the approximations the module uses. */
std::vector<float> oversampledReference (const std::vector<float>& in, const DistSettings& s, bool exact)
{
    const float d = s.drive;
    const float g = std::pow (10.0f, 36.0f * d / 20.0f), k = 1.0f / (1.0f + 1.2f * d);
    const float toneCoeff = tvl::onePoleCoeffForHz (s.toneHz, kRate);
    const auto tanhOf = [exact] (float x) { return exact ? std::tanh (x) : tvl::fastTanh (x); };

    const auto shape = [&] (float y)
    {
        switch (s.mode)
        {
            case DistMode::hard:    return std::clamp (y * g, -1.0f, 1.0f) * k;
            case DistMode::fold:    return exact ? 0.8f * std::sin (y * (1.0f + 9.0f * d) * 3.1415927f * 0.5f)
                                                 : 0.8f * tvl::sinOfTurns (y * ((1.0f + 9.0f * d) * 0.25f));
            case DistMode::tube:    return y > 0.0f ? tanhOf (y * g) * k : tanhOf (0.45f * y * g) / 0.7f * k;
            case DistMode::rectify: return std::abs (tanhOf (y * g)) * k * 1.6f;
            default:                return tanhOf (y * g) * k;
        }
    };

    tvl::Halfband up, down;
    float dcIn = 0.0f, dcOut = 0.0f, tone = 0.0f;
    std::vector<float> out;

    for (float x : in)
    {
        const auto pair = up.upsample (x);
        float z = down.downsample (shape (pair.first), shape (pair.second));

        if (s.mode == DistMode::tube || s.mode == DistMode::rectify)
        {
            const float blocked = z - dcIn + 0.995f * dcOut;
            dcIn = z;
            dcOut = blocked;
            z = blocked;
        }

        tone += (z - tone) * toneCoeff;
        out.push_back (x + (tone - x) * s.mix);
    }

    return out;
}
} // namespace

TEST (Distortion, OversampledModesMatchTheirDefinitionSampleBySample)
{
    // The module shapes whole blocks side by side and filters them in blocks: it must give the
    // bits of the sample-by-sample definition. Against std::tanh and std::sin the shapes differ
    // by under 3e-7 relative (fastTanh) and 2.2e-7 (sinOfTurns) plus the rounding of the turns
    // in place of radians; the filters and the tone low-pass do not enlarge that, so the output
    // stays within 2e-6 of the exact functions' (measured 6e-7, a few float steps at its level).
    const auto in = fxtest::monoNoise (2000, 12);
    const DistMode modes[] = { DistMode::soft, DistMode::hard, DistMode::fold, DistMode::tube, DistMode::rectify, (DistMode) 9 };

    for (auto mode : modes)
        for (float drive : { 0.0f, 0.37f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "mode " << (int) mode << " drive " << drive);
            const DistSettings settings { mode, drive, 7000.0f, 0.9f };
            DistortionRun run (settings);
            const auto out = run.processBoth (in, 29);
            EXPECT_EQ (out, oversampledReference (in, settings, false));

            const auto exact = oversampledReference (in, settings, true);
            double worst = 0.0;

            for (size_t i = 0; i < in.size(); ++i)
                worst = std::max (worst, (double) std::abs (out[i] - exact[i]));

            EXPECT_LT (worst, 2.0e-6);
        }
}

TEST (Distortion, MixZeroReturnsTheInputInEveryMode)
{
    const auto in = fxtest::monoNoise (4800, 1);

    for (auto mode : kAllModes)
    {
        SCOPED_TRACE ((int) mode);
        DistortionRun run ({ mode, 1.0f, 3000.0f, 0.0f });
        EXPECT_EQ (run.processBoth (in), in);
    }
}

TEST (Distortion, OversampledPathDelaysTheWetSignalByTwentyTwoAndAHalfSamples)
{
    // At drive 0 soft and hard modes are linear for a small signal, so the chain is the two
    // half-band filters (a pure delay in the pass band) followed by the tone low-pass.
    const double hz = 750.0;   // 64 samples per cycle: the window below holds whole cycles
    const double omega = 2.0 * std::numbers::pi * hz / kRate;
    const double c = 1.0 - std::exp (-2.0 * std::numbers::pi * 20000.0 / kRate);
    const auto tone = c / (1.0 - (1.0 - c) * std::polar (1.0, -omega));
    const auto expected = tone * std::polar (1.0, -omega * 22.5);

    for (auto mode : { DistMode::soft, DistMode::hard })
    {
        SCOPED_TRACE ((int) mode);
        DistortionRun run ({ mode, 0.0f, 20000.0f, 1.0f });
        const auto in = fxtest::sine (hz, 0.001, 9600, kRate);
        const auto out = run.processBoth (in);
        const auto response = component (out, hz, 3200) / component (in, hz, 3200);

        // Pass-band ripple of the half-band pair and tanh's curvature at 0.001 are far below
        // this; a delay off by one sample would miss the phase by 0.1 rad.
        EXPECT_NEAR (std::abs (response), std::abs (expected), 1.0e-4);
        EXPECT_NEAR (std::arg (response / expected), 0.0, 1.0e-3);
    }
}

TEST (Distortion, SteadyInputSettlesToTheShapedLevel)
{
    struct Case { DistMode mode; float drive, input; double expect; };
    const Case cases[] = {
        { DistMode::soft, 0.0f, 0.5f, std::tanh (0.5) },
        { DistMode::soft, 1.0f, 0.5f, 1.0 / 2.2 },      // +36 dB drives tanh into its ceiling
        { DistMode::hard, 1.0f, 1.0f, 1.0 / 2.2 },      // clipped at 1, then compensated
        { DistMode::hard, 1.0f, -3.0f, -1.0 / 2.2 },
        { DistMode::hard, 0.5f, 0.01f, 0.01 * std::pow (10.0, 0.9) / 1.6 },
        { DistMode::fold, 0.0f, 1.0f, 0.8 },            // 0.8 sin(pi/2)
        { DistMode::fold, 1.0f, 1.0f, 0.0 },            // 0.8 sin(5 pi)
        { DistMode::fold, 1.0f, 0.1f, 0.8 * std::sin (0.5 * std::numbers::pi) },
        { DistMode::tube, 1.0f, 0.5f, 0.0 },            // the DC blocker removes any steady level
        { DistMode::tube, 1.0f, -0.5f, 0.0 },
        { DistMode::rectify, 1.0f, -0.5f, 0.0 },
        { DistMode::crush, 1.0f, 0.3f, 0.25 },          // steps of 1/8
        { DistMode::crush, 0.0f, 0.3f, std::round (0.3 * 65536.0) / 65536.0 },
        { (DistMode) 9, 0.0f, 0.5f, std::tanh (0.5) },  // an unknown mode shapes as soft
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << (int) c.mode << ", drive " << c.drive << ", input " << c.input);
        DistortionRun run ({ c.mode, c.drive, 12000.0f, 1.0f });
        const auto out = run.processBoth (std::vector<float> (12000, c.input));
        // The half-band taps sum to 1 only to float rounding, and the DC blocker's pole at 0.995
        // has decayed below 1e-20 after a quarter of a second.
        EXPECT_NEAR (out.back(), c.expect, 2.0e-5);
    }
}

TEST (Distortion, TubeAndRectifyMakeEvenHarmonicsWithoutDc)
{
    struct Case { DistMode mode; bool even; };
    const Case cases[] = { { DistMode::soft, false }, { DistMode::hard, false }, { DistMode::fold, false },
                           { DistMode::tube, true }, { DistMode::rectify, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.mode);
        DistortionRun run ({ c.mode, 0.5f, 20000.0f, 1.0f });
        const auto out = run.processBoth (fxtest::sine (750.0, 0.5, 48000, kRate));

        // The second harmonic's amplitude against the output's peak-equivalent level: float
        // noise for the symmetric curves, a clear share for the asymmetric ones (tube measured
        // 0.09; rectify folds the whole sine onto its even harmonics).
        const double second = std::abs (component (out, 1500.0, 24000)) / (rms (out, 24000, out.size()) * std::sqrt (2.0));
        if (c.even)
            EXPECT_GT (second, 0.05);
        else
            EXPECT_LT (second, 1.0e-4);

        EXPECT_NEAR (mean (out, 24000), 0.0, 1.0e-3);
    }
}

TEST (Distortion, CrushHoldsAndQuantisesAtTheBaseRate)
{
    struct Case { float drive, rampStep; std::vector<int> runs; double levels; };
    const Case cases[] = {
        { 0.0f, 0.001f, { 1 }, 65536.0 },
        { 1.0f, 0.01f, { 24 }, 8.0 },
        { 0.5f, 0.01f, { 12, 13 }, std::exp2 (9.5) },   // a hold of 12.5 alternates 12 and 13
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drive);
        DistortionRun run ({ DistMode::crush, c.drive, 20000.0f, 1.0f });
        std::vector<float> ramp (480);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = (float) i * c.rampStep;

        const auto held = heldValues (run.processBoth (ramp), 20000.0f);

        std::vector<int> lengths { 1 };
        for (size_t i = 1; i < held.size(); ++i)
        {
            // Recovery through the low-pass is exact to about 1e-6 here.
            if (std::abs (held[i] - held[i - 1]) < 1.0e-4)
                ++lengths.back();
            else
                lengths.push_back (1);

            EXPECT_NEAR (held[i] * c.levels, std::round (held[i] * c.levels), 0.05) << i;
        }

        // The first hold starts with the counter at 0 and the last is cut off by the end.
        for (size_t k = 1; k + 1 < lengths.size(); ++k)
            EXPECT_TRUE (std::find (c.runs.begin(), c.runs.end(), lengths[k]) != c.runs.end()) << k << ": " << lengths[k];

        if (c.runs.size() == 2)
        {
            for (size_t k = 2; k + 1 < lengths.size(); ++k)
                EXPECT_NE (lengths[k], lengths[k - 1]);
        }
    }

    // Drive 0 holds every sample at once: no delay, as the oversampled modes have.
    DistortionRun run ({ DistMode::crush, 0.0f, 20000.0f, 1.0f });
    const auto in = fxtest::sine (750.0, 0.5, 960, kRate);
    const auto held = heldValues (run.processBoth (in), 20000.0f);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR (held[i], in[i], 1.0 / 65536.0) << i;
}

TEST (Distortion, SameInputGivesIdenticalOutputForAnyBlockSplit)
{
    const auto in = fxtest::monoNoise (9600, 2);

    for (auto mode : kAllModes)
    {
        SCOPED_TRACE ((int) mode);
        const DistSettings settings { mode, 0.73f, 5000.0f, 0.8f };
        DistortionRun a (settings), b (settings), c (settings);
        const auto reference = a.processBoth (in);
        EXPECT_EQ (b.processBoth (in), reference);
        EXPECT_EQ (c.processBoth (in, 7), reference);
    }
}
