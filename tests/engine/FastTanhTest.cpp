/*
 * Checks tvl::fastTanh against std::tanh in double precision, then its symmetry, limits and
 * monotonic rise, then the lane overload against the scalar one. All three tests draw their inputs
 * from one ascending sweep of positive values, and negative inputs come from negating it.
 */
#include "engine/dsp/FastTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace
{

std::vector<float> sweep()
{
    // Dense near zero where the series and the exponential meet, coarser out to well past 9.
    std::vector<float> xs;
    // Multiplying by 1.0001 spaces the points evenly in relative terms, about 168,000 of them from
    // 1e-6 to 20.
    for (float x = 1.0e-6f; x < 20.0f; x *= 1.0001f)
        xs.push_back (x);
    for (float x = 0.49f; x < 0.51f; x = std::nextafter (x, 1.0f))
        xs.push_back (x);
    // The monotonicity check compares neighbours, so the two ranges must be merged in ascending
    // order.
    std::sort (xs.begin(), xs.end());
    return xs;
}

} // namespace

TEST (FastTanh, StaysWithinItsStatedRelativeError)
{
    double worst = 0.0;

    for (const float x : sweep())
    {
        // The sweep holds no zero, so dividing the error by the exact value is safe.
        const double exact = std::tanh ((double) x);
        worst = std::max (worst, std::abs ((double) tvl::fastTanh (x) - exact) / exact);
    }

    EXPECT_LT (worst, 3.0e-7);
}

TEST (FastTanh, KeepsTheShapeOfTanh)
{
    // Compared as bits because 0.0f == -0.0f would hide a lost sign.
    EXPECT_EQ (std::bit_cast<std::uint32_t> (tvl::fastTanh (0.0f)), 0u);
    EXPECT_EQ (std::bit_cast<std::uint32_t> (tvl::fastTanh (-0.0f)), 0x80000000u);
    EXPECT_TRUE (std::isnan (tvl::fastTanh (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (tvl::fastTanh (std::numeric_limits<float>::infinity()), 1.0f);

    float previous = 0.0f;

    for (const float x : sweep())
    {
        const float y = tvl::fastTanh (x);
        ASSERT_EQ (tvl::fastTanh (-x), -y) << x;
        ASSERT_LE (y, 1.0f) << x;
        ASSERT_GE (y, previous) << x;   // monotonic, so a saturator never folds back
        previous = y;
    }
}

TEST (FastTanh, LanesMatchTheScalarBitForBit)
{
    auto xs = sweep();
    for (const float x : sweep())
        xs.push_back (-x);

    // A final group smaller than kLanes is skipped.
    for (size_t i = 0; i + tvl::kLanes <= xs.size(); i += tvl::kLanes)
    {
        tvl::Floats8 lanes;
        for (int l = 0; l < tvl::kLanes; ++l)
            lanes[l] = xs[i + (size_t) l];

        const tvl::Floats8 y = tvl::fastTanh (lanes);

        for (int l = 0; l < tvl::kLanes; ++l)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (y[l]), std::bit_cast<std::uint32_t> (tvl::fastTanh (lanes[l]))) << lanes[l];
    }
}
