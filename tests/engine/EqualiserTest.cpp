#include "engine/fx/Equaliser.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using tvl::FxField;

struct EqSettings
{
    float lowDb = 0.0f, midHz = 1000.0f, midDb = 0.0f, highDb = 0.0f;
};

// Runs the signal through in effect blocks, as the rack does.
fxtest::Stereo run (tvl::Equaliser& eq, fxtest::Stereo in, const EqSettings& s, float sampleRate)
{
    const auto values = fxtest::fxValues ({ { FxField::eq_low, s.lowDb }, { FxField::eq_mid_freq, s.midHz },
                                            { FxField::eq_mid, s.midDb }, { FxField::eq_high, s.highDb } });
    tvl::FxContext ctx;
    ctx.fxValues = values.data();
    ctx.sampleRate = sampleRate;
    return fxtest::runBlocks (eq, std::move (in), ctx);
}

// Steady-state gain of a sine: one second to settle, then the amplitude over the next second by
// correlation with sine and cosine (an integer frequency fits whole cycles, so nothing leaks).
double toneGainDb (tvl::Equaliser& eq, const EqSettings& s, float sampleRate, double hz)
{
    const size_t second = (size_t) sampleRate;
    const double amplitude = 0.25;
    const auto tone = fxtest::sine (hz, amplitude, 2 * second, sampleRate);
    const auto out = run (eq, { tone, tone }, s, sampleRate);
    EXPECT_EQ (out.left, out.right) << "both channels must get the same filter";
    return fxtest::toDb (fxtest::amplitudeAt (out.left, second, 2 * second, hz, sampleRate) / amplitude);
}

double toneGainDb (const EqSettings& s, float sampleRate, double hz)
{
    tvl::Equaliser eq;
    eq.prepare (sampleRate);
    return toneGainDb (eq, s, sampleRate, hz);
}
} // namespace

TEST (Equaliser, EachBandHitsItsGainAtItsFrequency)
{
    struct Case { const char* what; float sampleRate; EqSettings settings; double probeHz, expectDb; };

    // Expected figures are the cookbook responses evaluated in double precision.
    const Case cases[] = {
        { "low shelf deep bass", 48000.0f, { 15.0f, 1000.0f, 0.0f, 0.0f }, 20.0, 14.982 },
        { "low shelf corner", 48000.0f, { 15.0f, 1000.0f, 0.0f, 0.0f }, 120.0, 7.5 },
        { "low shelf above 1 kHz", 48000.0f, { 15.0f, 1000.0f, 0.0f, 0.0f }, 1000.0, 0.005 },
        { "low shelf cut", 48000.0f, { -15.0f, 1000.0f, 0.0f, 0.0f }, 120.0, -7.5 },
        { "peak centre", 48000.0f, { 0.0f, 1000.0f, 15.0f, 0.0f }, 1000.0, 15.0 },
        { "peak 0.85 octave up", 48000.0f, { 0.0f, 1000.0f, 15.0f, 0.0f }, 1000.0 * std::pow (2.0, 0.85), 7.474 },
        { "peak 0.85 octave down", 48000.0f, { 0.0f, 1000.0f, 15.0f, 0.0f }, 1000.0 * std::pow (2.0, -0.85), 7.5 },
        { "peak cut", 48000.0f, { 0.0f, 3000.0f, -15.0f, 0.0f }, 3000.0, -15.0 },
        { "high shelf corner", 48000.0f, { 0.0f, 1000.0f, 0.0f, 15.0f }, 7000.0, 7.5 },
        { "high shelf top", 48000.0f, { 0.0f, 1000.0f, 0.0f, 15.0f }, 20000.0, 14.993 },
        { "high shelf below 1 kHz", 48000.0f, { 0.0f, 1000.0f, 0.0f, 15.0f }, 500.0, 0.0005 },
        { "high shelf corner does not move at 44.1 kHz", 44100.0f, { 0.0f, 1000.0f, 0.0f, 15.0f }, 7000.0, 7.5 },
        { "bands add in dB", 48000.0f, { 6.0f, 1000.0f, -6.0f, 6.0f }, 1000.0, -6.0 + 0.0013 + 0.002 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The correlation is exact to about 0.001 dB; single-precision designs add a little more.
        EXPECT_NEAR (toneGainDb (c.settings, c.sampleRate, c.probeHz), c.expectDb, 0.02);
    }
}

TEST (Equaliser, MidFrequencyAboveTheDeviceNyquistIsClampedAndStable)
{
    struct Case { float sampleRate, midDb; };
    const Case cases[] = { { 16000.0f, 15.0f }, { 16000.0f, -15.0f }, { 22050.0f, 15.0f }, { 22050.0f, -15.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.midDb << " dB");
        // 10 kHz lies above 0.45 of these rates: the peak moves to 0.45 of the rate.
        const EqSettings settings { 0.0f, 10000.0f, c.midDb, 0.0f };
        EXPECT_NEAR (toneGainDb (settings, c.sampleRate, 0.45 * c.sampleRate), c.midDb, 0.02);
    }
}

TEST (Equaliser, FlatSettingsPassTheSignalThrough)
{
    const auto in = fxtest::noise (48000, 7);
    tvl::Equaliser eq;
    eq.prepare (48000.0f);
    const auto out = run (eq, in, {}, 48000.0f);

    // With every gain at 0 dB each section's numerator equals its denominator bit for bit, so
    // the recursion is an exact identity.
    EXPECT_EQ (out, in);
}

TEST (Equaliser, AChangedValueIsDesignedAtTheNextCall)
{
    tvl::Equaliser eq;
    eq.prepare (48000.0f);

    struct Step { EqSettings settings; double probeHz, expectDb; };
    const Step steps[] = {
        { { 0.0f, 1000.0f, 15.0f, 0.0f }, 1000.0, 15.0 },
        { { 0.0f, 3000.0f, 15.0f, 0.0f }, 3000.0, 15.0 },
        { { 0.0f, 3000.0f, -9.0f, 0.0f }, 3000.0, -9.0 },
        { { 0.0f, 3000.0f, -9.0f, 0.0f }, 1000.0, -1.729 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.probeHz);
        // Same tolerance as the gain table; the last figure is the cookbook response to 0.01 dB.
        EXPECT_NEAR (toneGainDb (eq, s.settings, 48000.0f, s.probeHz), s.expectDb, 0.02);
    }
}
