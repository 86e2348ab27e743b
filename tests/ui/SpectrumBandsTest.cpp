/*
 * Checks how a block of samples becomes the levels of the spectrum's bands: which FFT bins a band
 * covers, how a magnitude maps to a level, and how levels rise and fall from one update to the
 * next. The later tests feed sines through update, so they rely on the first two steps.
 */
#include "ui/widgets/SpectrumBands.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    ui::ScopeHistory::Samples sine (double hz, double sampleRate, float amplitude)
    {
        ui::ScopeHistory::Samples s {};
        for (size_t n = 0; n < s.size(); ++n)
            s[n] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) n / sampleRate);
        return s;
    }

    int loudestBand (const ui::SpectrumBands& bands)
    {
        const auto& levels = bands.getLevels();
        return (int) (std::max_element (levels.begin(), levels.end()) - levels.begin());
    }
}

TEST (SpectrumBands, BandsSpanThirtyHertzToEighteenKilohertzInWholeBins)
{
    // A bin is hz * 2048 / sampleRate, rounded down. Band edges follow 30 * 600^(band / 56), so
    // band 30 starts at 923 Hz, bin 39.
    struct Case { int band; double sampleRate; int lo, hi; };
    const Case cases[] = {
        { 0, 48000.0, 1, 2 },        // 30 Hz is bin 1.28; hi at least lo + 1
        { 30, 48000.0, 39, 44 },     // 923 Hz to 1035 Hz: 1 kHz (bin 42.7) lands here
        { 55, 48000.0, 685, 768 },   // up to 18 kHz, bin 768
        { 55, 22050.0, 1023, 1024 }, // above Nyquist: clamped to the last bins
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.band) + " at " + juce::String (c.sampleRate));
        const auto bins = ui::SpectrumBands::binsOfBand (c.band, c.sampleRate);
        EXPECT_EQ (bins.lo, c.lo);
        EXPECT_EQ (bins.hi, c.hi);
    }
}

TEST (SpectrumBands, TargetLevelMapsMinus84To0DecibelsOntoASquare)
{
    // The level is 0.75 * ((dB + 84) / 84)^2, with dB held between -84 and 0: -42 dB gives 0.75 *
    // 0.25 = 0.1875. A magnitude of 4 is held at 0.75, and NaN must give 0 so that it cannot stick
    // in a level.
    struct Case { float magnitude, expected; };
    const Case cases[] = {
        { 0.0f, 0.0f }, { 1.0f, 0.75f }, { 4.0f, 0.75f }, { std::pow (10.0f, -42.0f / 20.0f), 0.1875f },
        { 1.0e-5f, 0.0f }, { std::nanf (""), 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (ui::SpectrumBands::targetLevel (c.magnitude), c.expected, 1e-5f) << c.magnitude;
}

TEST (SpectrumBands, AFullScaleSineRaisesItsOwnBandTowardsThreeQuarters)
{
    struct Case { double hz, sampleRate; int band; };
    // A rate of 0 (no device yet) maps the bands as 48 kHz does.
    const Case cases[] = { { 1000.0, 48000.0, 30 }, { 1000.0, 0.0, 30 }, { 2000.0, 44100.0, 36 }, { 8000.0, 96000.0, 48 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hz) + " Hz at " + juce::String (c.sampleRate));
        ui::SpectrumBands bands;
        const auto signal = sine (c.hz, c.sampleRate > 0.0 ? c.sampleRate : 48000.0, 1.0f);

        bands.update (signal, c.sampleRate);
        EXPECT_NEAR (bands.getLevels()[(size_t) c.band], 0.6f * 0.75f, 0.03f);   // 0.6 of the way in one tick
        // After six updates in all, 1 - 0.4^6, or 0.996 of the way, is covered.
        for (int tick = 0; tick < 5; ++tick)
            bands.update (signal, c.sampleRate);

        EXPECT_EQ (loudestBand (bands), c.band);
        // The Hann window loses at most 1.42 dB between bins: 0.725 at worst.
        EXPECT_NEAR (bands.getLevels()[(size_t) c.band], 0.75f, 0.03f);
    }
}

TEST (SpectrumBands, SilenceLetsEveryBandFallByATenthPerTick)
{
    ui::SpectrumBands bands;
    bands.update (sine (1000.0, 48000.0, 1.0f), 48000.0);
    // A copy, since the next update changes the levels in place.
    const auto before = bands.getLevels();

    // An empty initialiser makes a block of zeros. Falling is slower than rising: a level of 0.45
    // drops to 0.405, not by 0.6 of the way.
    bands.update ({}, 48000.0);
    for (size_t b = 0; b < before.size(); ++b)
        EXPECT_FLOAT_EQ (bands.getLevels()[b], 0.9f * before[b]) << b;
}
