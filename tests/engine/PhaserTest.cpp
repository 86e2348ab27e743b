#include "engine/fx/Phaser.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace fxtest;
using tvl::FxField;
using tvl::Phaser;

FxValues phaserValues (float rate, float depth, float feedback, float mix)
{
    return fxValues ({ { FxField::pha_rate, rate }, { FxField::pha_depth, depth },
                       { FxField::pha_feedback, feedback }, { FxField::pha_mix, mix } });
}

// Steady-state gain of a sine: one second to settle, then the RMS ratio over the next second.
double sineGainDb (const FxValues& values, double hz, float sampleRate)
{
    const auto x = sine (hz, 0.5, (size_t) (2 * sampleRate), sampleRate);
    const auto out = runFresh<Phaser> ({ x, x }, values, sampleRate);
    const auto second = (size_t) sampleRate;
    return toDb (rms (out.left, second, 2 * second) / rms (x, second, 2 * second));
}

// Where six equal stages centred at 220 Hz reach k times -90 degrees in all: each stage turns
// -2 atan(tan(pi f / sr) / tan(pi 220 / sr)).
double sixStagePhaseHz (int quarterTurns, float sampleRate)
{
    const double t = std::tan (std::numbers::pi * 220.0 / sampleRate);
    return sampleRate / std::numbers::pi * std::atan (t * std::tan (quarterTurns * std::numbers::pi / 12.0));
}
} // namespace

TEST (Phaser, SweepCentreFollowsDepthAndIsCappedBelowNyquist)
{
    constexpr float halfPi = 1.5707964f;
    struct Case { float angle, depth, sampleRate, expectHz; };
    const Case cases[] = {
        { halfPi, 1.0f, 48000.0f, 4978.03f },        // 220 Hz up 4.5 octaves
        { 3.0f * halfPi, 1.0f, 48000.0f, 220.0f },   // the bottom of the sine
        { 0.0f, 1.0f, 48000.0f, 1046.50f },          // halfway: 2.25 octaves
        { halfPi, 0.5f, 48000.0f, 1046.50f },
        { halfPi, 0.0f, 48000.0f, 220.0f },
        { halfPi, 1.0f, 8000.0f, 3600.0f },          // capped at 0.45 sr
        { 0.0f, 1.0f, 2000.0f, 900.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "angle " << c.angle << ", depth " << c.depth << ", " << c.sampleRate << " Hz");
        // Float sin and exp2 to a few ulps; the figures are rounded to 0.01 Hz.
        EXPECT_NEAR (Phaser::sweepHz (c.angle, c.depth, c.sampleRate), c.expectHz, 0.01f);
    }
}

TEST (Phaser, HalfMixNotchesWhereTheStagesTurnOddHalfCycles)
{
    for (float sampleRate : { 48000.0f, 44100.0f })
    {
        SCOPED_TRACE (sampleRate);
        // Depth 0 holds the stages at 220 Hz; half mix cancels where the cascade turns -180, -540
        // and -900 degrees and restores the level where it turns -360 and -720.
        const auto values = phaserValues (2.0f, 0.0f, 0.0f, 0.5f);

        for (int k = 1; k <= 5; ++k)
        {
            const double hz = sixStagePhaseHz (k, sampleRate);
            SCOPED_TRACE (testing::Message() << k << " quarter turns at " << hz << " Hz");

            if (k % 2 == 1)
                EXPECT_LT (sineGainDb (values, hz, sampleRate), -50.0);
            else
                EXPECT_NEAR (sineGainDb (values, hz, sampleRate), 0.0, 0.02);   // RMS over an uneven number of cycles
        }

        EXPECT_NEAR (sixStagePhaseHz (3, sampleRate), 220.0, 1.0e-9) << "the middle notch is the centre itself";
    }
}

TEST (Phaser, FullMixWithoutFeedbackIsFlat)
{
    const auto values = phaserValues (2.0f, 0.0f, 0.0f, 1.0f);

    for (double hz : { 50.0, 220.0, 1000.0, 5000.0, 15000.0 })
    {
        SCOPED_TRACE (hz);
        // Whole cycles per second, so the RMS is exact; float all-passes are unity to 1e-6.
        EXPECT_NEAR (sineGainDb (values, hz, 48000.0f), 0.0, 0.001);
    }
}

TEST (Phaser, CoefficientIsHeldForSixteenSamplesAndRenewedAtEachCall)
{
    const auto in = noise (4800, 8);
    const auto values = phaserValues (5.0f, 1.0f, 0.5f, 1.0f);
    const auto reference = runFresh<Phaser> (in, values);

    // Calls that start on multiples of 16 renew the coefficient at the same samples...
    EXPECT_EQ (runFresh<Phaser> (in, values, 48000.0f, { 16 }), reference);
    EXPECT_EQ (runFresh<Phaser> (in, values, 48000.0f, { 32, 16, 48, 64 }), reference);
    // ...others renew it at their own first samples, and a shorter hold would change the audio.
    EXPECT_NE (runFresh<Phaser> (in, values, 48000.0f, { 10 }), reference);
    EXPECT_NE (runFresh<Phaser> (in, values, 48000.0f, { 8 }), reference);
}

TEST (Phaser, MaximumFeedbackStaysBounded)
{
    // A minute of full-scale noise at 8 kHz, where the full sweep would pass Nyquist without the
    // cap and turn the stages unstable.
    const auto out = runFresh<Phaser> (noise (480000, 9), phaserValues (5.0f, 1.0f, 0.95f, 1.0f), 8000.0f);

    // The tanh limits the loop input to 1.95; six stable all-passes cannot take that far. Peaks of
    // 3.7 were measured; 8 leaves room without hiding a growing loop.
    EXPECT_LT (peak (out.left), 8.0);
    EXPECT_LT (peak (out.right), 8.0);
}

TEST (Phaser, MixZeroReturnsTheInput)
{
    const auto in = noise (9600, 10);
    EXPECT_EQ (runFresh<Phaser> (in, phaserValues (5.0f, 1.0f, 0.95f, 0.0f)), in);
}
