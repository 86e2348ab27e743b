#include "engine/fx/FreqShifter.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace fxtest;
using tvl::FxField;
using tvl::FreqShifter;

FxValues shifterValues (float shiftHz, float feedback, float mix)
{
    return fxValues ({ { FxField::fsh_shift, shiftHz }, { FxField::fsh_feedback, feedback }, { FxField::fsh_mix, mix } });
}

constexpr float kRate = 48000.0f;
constexpr size_t kSecond = 48000;
} // namespace

TEST (FreqShifter, MovesASineByTheShiftAndSuppressesTheImage)
{
    struct Case { float shiftHz; double inHz, minImageRejectionDb; };
    const Case cases[] = {
        { 100.0f, 1000.0, 29.0 },     // 1100 Hz out; the image at 900 Hz measures 29.9 dB down
        { -100.0f, 1000.0, 29.0 },    // 900 Hz out
        { 500.0f, 1000.0, 29.0 },
        { -2000.0f, 3000.0, 22.0 },   // the quadrature pair is less exact higher up (22.7 dB at 3 kHz)
        { 300.0f, 200.0, 39.0 },      // and more exact low down (40.1 dB at 200 Hz)
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.inHz << " Hz shifted by " << c.shiftHz);
        const double amplitude = 0.5;
        const auto x = sine (c.inHz, amplitude, 2 * kSecond, kRate);
        const auto out = runFresh<FreqShifter> ({ x, x }, shifterValues (c.shiftHz, 0.0f, 1.0f));
        EXPECT_EQ (out.left, out.right);

        // The second second holds whole cycles of every component, so the correlations separate them.
        const auto level = [&] (double hz) { return toDb (amplitudeAt (out.left, kSecond, 2 * kSecond, hz, kRate) / amplitude); };
        // The all-pass pair keeps the level to 0.01 dB at 1 kHz (0.06 dB at 5 kHz).
        EXPECT_NEAR (level (c.inHz + c.shiftHz), 0.0, 0.06);
        EXPECT_LT (level (c.inHz - c.shiftHz), -c.minImageRejectionDb);
        EXPECT_LT (level (c.inHz), -90.0) << "no trace of the input";
    }
}

TEST (FreqShifter, ShiftZeroOnAFreshShifterIsAnAllPass)
{
    // The oscillator stands at phase 0 (sine 0, cosine 1): the output is chain A one sample late.
    for (double hz : { 50.0, 1000.0, 5000.0, 15000.0 })
    {
        SCOPED_TRACE (hz);
        const auto x = sine (hz, 0.5, 2 * kSecond, kRate);
        const auto out = runFresh<FreqShifter> ({ x, x }, shifterValues (0.0f, 0.0f, 1.0f));
        // Whole cycles per second, so the RMS is exact; float all-passes are unity to 1e-6.
        EXPECT_NEAR (toDb (rms (out.left, kSecond, 2 * kSecond) / rms (x, kSecond, 2 * kSecond)), 0.0, 0.001);
        EXPECT_NE (out.left, x);
    }
}

TEST (FreqShifter, MaximumFeedbackStaysBounded)
{
    // A minute of full-scale noise at 8 kHz, to keep the run short.
    const auto in = noise (480000, 11);

    // A slow shift keeps the fed-back signal near its own frequency, where it builds up most.
    for (float shiftHz : { -2000.0f, 3.0f })
    {
        SCOPED_TRACE (shiftHz);
        const auto out = runFresh<FreqShifter> (in, shifterValues (shiftHz, 0.9f, 1.0f), 8000.0f);

        // The tanh limits the loop input to 1.9; peaks of 3.3 were measured; 8 leaves room
        // without hiding a growing loop.
        EXPECT_LT (peak (out.left), 8.0);
        EXPECT_LT (peak (out.right), 8.0);
    }
}

TEST (FreqShifter, MixZeroReturnsTheInput)
{
    const auto in = noise (9600, 12);
    EXPECT_EQ (runFresh<FreqShifter> (in, shifterValues (-700.0f, 0.9f, 0.0f)), in);
}

TEST (FreqShifter, AnySplitIntoCallsGivesTheSameAudio)
{
    const auto in = noise (9600, 13);
    const auto values = shifterValues (-350.0f, 0.6f, 0.8f);
    EXPECT_EQ (runFresh<FreqShifter> (in, values, kRate, { 5, 64, 1, 22 }), runFresh<FreqShifter> (in, values));
}
