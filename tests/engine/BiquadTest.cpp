/*
 * Checks that a default-constructed biquad section returns its input bit for bit, and that with
 * coefficients set it follows a double-precision reference recursion.
 */
#include "engine/dsp/Biquad.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST (Biquad, StartsAsAnExactPassThrough)
{
    tvl::Biquad section;

    for (float x : { 1.0f, -0.3f, 1.0e-20f, 12345.0f, 0.0f })
        EXPECT_EQ (section.processSample (x), x);
}

TEST (Biquad, MatchesTheDifferenceEquationAndClearRestarts)
{
    // A resonant low-pass: b = (0.02, 0.04, 0.02), a = (1, -1.8, 0.9).
    const tvl::BiquadCoeffs coeffs = tvl::normaliseBiquad (0.04f, 0.08f, 0.04f, 2.0f, -3.6f, 1.8f);
    tvl::Biquad section;
    section.setCoefficients (coeffs);

    std::mt19937 rng (11);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> input (2000);

    for (auto& x : input)
        x = dist (rng);

    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::vector<float> first;

    for (float x : input)
    {
        // The feedback terms are subtracted, so a1 = -1.8 appears here as +1.8. Doubles keep the
        // reference's own rounding far below the tolerance.
        const double y = 0.02 * x + 0.04 * x1 + 0.02 * x2 + 1.8 * y1 - 0.9 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;

        first.push_back (section.processSample (x));
        // The resonance (pole radius 0.95) amplifies float rounding by about 20.
        ASSERT_NEAR (first.back(), y, 2.0e-5) << first.size();
    }

    // Equality must be exact: any state surviving the clear would leak into the second run, and
    // lost coefficients would change it.
    section.clear();

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (section.processSample (input[i]), first[i]) << i;
}
