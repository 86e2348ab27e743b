#include "engine/fx/Compressor.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using fxtest::rms;
using fxtest::toDb;
using tvl::Compressor;
using tvl::FxField;

struct CompSettings
{
    float mode = 0.0f, amount = 0.5f, time = 0.5f, gainDb = 0.0f, mix = 1.0f;
};

constexpr float kRate = 48000.0f;

class CompressorRun : public fxtest::ModuleRun<Compressor>
{
public:
    explicit CompressorRun (const CompSettings& s)
        : ModuleRun (fxtest::fxValues ({ { FxField::cmp_mode, s.mode }, { FxField::cmp_amount, s.amount },
                                         { FxField::cmp_time, s.time }, { FxField::cmp_gain, s.gainDb },
                                         { FxField::cmp_mix, s.mix } }),
                     kRate)
    {
    }
};

} // namespace

TEST (Compressor, OttGainComputerFigures)
{
    struct Case { float amount, levelDb, expectDb; };
    const Case cases[] = {
        { 1.0f, -10.0f, -17.5f },   // 20 dB over -30, times 0.875
        { 1.0f, -30.0f, 0.0f },
        { 1.0f, -35.0f, 0.0f },     // between the thresholds nothing happens
        { 1.0f, -42.0f, 0.0f },
        { 1.0f, -50.0f, 6.0f },
        { 1.0f, -60.0f, 13.5f },    // 18 dB under -42, times 0.75
        { 1.0f, -79.0f, 20.0f },    // 27.75 dB wanted, limited to the boost limit
        { 1.0f, -80.0f, 0.0f },     // noise floor and below are left alone
        { 1.0f, -90.0f, 0.0f },
        { 1.0f, -180.0f, 0.0f },    // the envelope floor of silence
        { 0.5f, -79.0f, 10.0f },    // 37 * 0.6 = 22.2 dB wanted, boost limit 10 dB
        { 0.5f, -10.0f, -20.0f * (1.0f - 1.0f / 4.5f) },   // ratio 4.5
        { 0.0f, -10.0f, 0.0f },     // amount 0: every ratio is 1
        { 0.0f, -60.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "amount " << c.amount << ", level " << c.levelDb);
        // Only float rounding of the ratio formulas.
        EXPECT_NEAR (Compressor::ottGainDb (c.levelDb, Compressor::ottCurve (c.amount)), c.expectDb, 1.0e-4f);
    }
}

TEST (Compressor, CleanGainComputerIsFourToOneBelowTheAmountThreshold)
{
    struct Case { float amount, levelDb, expectDb; };
    const Case cases[] = {
        { 0.0f, 6.0206f, -4.51545f },   // a peak of 2 over a 0 dB threshold
        { 0.0f, -1.0f, 0.0f },
        { 1.0f, -26.0f, -7.5f },        // 10 dB over -36
        { 1.0f, -36.0f, 0.0f },
        { 0.5f, 0.0f, -13.5f },         // threshold -18
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "amount " << c.amount << ", level " << c.levelDb);
        EXPECT_NEAR (Compressor::cleanGainDb (c.levelDb, c.amount), c.expectDb, 1.0e-4f);
    }
}

TEST (Compressor, SteadyLevelsSettleToTheComputedGain)
{
    // DC goes entirely to ott's low band (the high-passes remove it), and a constant peak makes
    // the envelope equal the input, so the output is exactly input times the band gain.
    struct Case { const char* what; CompSettings settings; float input, expectDb; };
    const Case cases[] = {
        { "clean, peak 2 over 0 dB", { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f }, 2.0f, -4.51545f },
        { "clean, below threshold", { 0.0f, 1.0f, 0.0f, 0.0f, 1.0f }, 0.01f, 0.0f },
        { "clean with 18 dB make-up", { 0.0f, 0.0f, 0.0f, 18.0f, 1.0f }, 0.5f, 18.0f },
        { "ott pulls -10 dB down", { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, 0.31622777f, -17.5f },
        { "ott lifts -60 dB", { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, 0.001f, 13.5f },
        { "ott leaves -90 dB", { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, 0.0000316f, 0.0f },
        { "ott half mix", { 1.0f, 1.0f, 0.0f, 0.0f, 0.5f }, 0.31622777f, (float) toDb (0.5 + 0.5 * std::pow (10.0, -17.5 / 20.0)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CompressorRun run (c.settings);
        const auto out = run.processBoth (std::vector<float> (48000, c.input));
        // After a second the crossover and envelope have settled to float rounding.
        EXPECT_NEAR (toDb (out.back() / c.input), c.expectDb, 0.01);
    }
}

TEST (Compressor, CleanSineWithPeakTwoSettlesNearItsPeakGain)
{
    CompressorRun run ({ 0.0f, 0.0f, 0.0f, 0.0f, 1.0f });
    const auto in = fxtest::sine (1000.0, 2.0, 96000, kRate);
    const auto out = run.processBoth (in);
    // A steady peak of 2 gets -4.5 dB. On a sine the 0.5 ms attack leaves the follower about
    // 0.5 dB under the peak (measured -4.15 dB), so the gain is a little smaller.
    EXPECT_NEAR (toDb (rms (out, 48000, out.size()) / rms (in, 48000, in.size())), -4.5, 0.5);
}

TEST (Compressor, TimeSetsAttackAndReleaseConstants)
{
    // Clean mode at amount 1 removes three quarters of the excess over -36 dB, so the envelope
    // can be read back from the gain of each output sample.
    const auto envelopeFromGain = [] (float in, float out)
    {
        const double levelDb = -36.0 - toDb (out / in) / 0.75;
        return std::pow (10.0, levelDb / 20.0);
    };

    struct Case { float time; int attackSamples, releaseSamples; };
    const Case cases[] = { { 0.0f, 24, 960 }, { 0.5f, 744, 10560 }, { 1.0f, 1464, 20160 } };   // 0.5/20, 15.5/220, 30.5/420 ms

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.time);
        CompressorRun run ({ 0.0f, 1.0f, c.time, 0.0f, 1.0f });

        // Step from silence to 1: after one time constant the envelope is 1 - 1/e.
        const auto attack = run.processBoth (std::vector<float> (240000, 1.0f));
        EXPECT_NEAR (envelopeFromGain (1.0f, attack[(size_t) c.attackSamples - 1]), 1.0 - std::exp (-1.0), 0.002);

        // Drop to 0.001: after one time constant the envelope has fallen 1/e of the way.
        const float quiet = 0.001f;
        const auto release = run.processBoth (std::vector<float> ((size_t) c.releaseSamples, quiet));
        EXPECT_NEAR (envelopeFromGain (quiet, release.back()), quiet + (1.0 - quiet) * std::exp (-1.0), 0.002);
    }
}

TEST (Compressor, MixZeroAndSilenceAreLeftExactlyAlone)
{
    const auto in = fxtest::monoNoise (4096, 3);

    for (float mode : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (mode);
        CompressorRun dry ({ mode, 1.0f, 0.0f, 18.0f, 0.0f });
        EXPECT_EQ (dry.processBoth (in), in);

        CompressorRun silent ({ mode, 1.0f, 0.0f, 18.0f, 1.0f });
        const std::vector<float> zeros (4096, 0.0f);
        EXPECT_EQ (silent.processBoth (zeros), zeros);
    }
}

TEST (Compressor, OttAtAmountZeroIsFlatButNotTheInput)
{
    for (double hz : { 40.0, 120.0, 200.0, 300.0, 1000.0, 2500.0, 6000.0, 15000.0 })
    {
        CompressorRun run ({ 1.0f, 0.0f, 0.5f, 0.0f, 1.0f });
        const auto in = fxtest::sine (hz, 0.5, 96000, kRate);
        const auto out = run.processBoth (in);
        const double gainDb = toDb (rms (out, 48000, out.size()) / rms (in, 48000, in.size()));

        SCOPED_TRACE (hz);
        // The 120 Hz bands add as an all-pass; the 2500 Hz split shifts the upper band's phase
        // against the low band, which costs about 0.02 dB around the lower corner.
        EXPECT_NEAR (gainDb, 0.0, 0.05);
        EXPECT_NE (out, in);
    }
}

TEST (Compressor, ChannelsShareOneGain)
{
    // A loud left channel compresses a quiet right one by the same gain.
    CompressorRun run ({ 0.0f, 1.0f, 0.0f, 0.0f, 1.0f });
    const auto out = run.process ({ std::vector<float> (4800, 1.0f), std::vector<float> (4800, 0.001f) });
    EXPECT_FLOAT_EQ (out.right.back() / 0.001f, out.left.back());
}
