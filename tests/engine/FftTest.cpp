/*
 * Checks tvl::fft against two independent references built here. A direct sum confirms the values
 * within a tolerance, while a plain radix-2 transform must agree exactly, which pins down the
 * order of the rounding steps. Further tests cover the round trip and the sizes that are not
 * transformed. Inputs come from a seeded generator, so each run of a build sees the same data.
 */
#include "engine/wavetable/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace
{
using Complex = std::complex<double>;

std::vector<Complex> randomSignal (size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<Complex> a (n);

    // The two dist calls may be evaluated in either order, so compilers can differ in which draw
    // becomes the real part. Tests therefore compare against results computed from the same
    // signal, not stored figures.
    for (auto& x : a)
        x = Complex (dist (rng), dist (rng));

    return a;
}

std::vector<Complex> directDft (const std::vector<Complex>& a, bool inverse)
{
    const size_t n = a.size();
    const double sign = inverse ? 1.0 : -1.0;
    std::vector<Complex> out (n);

    for (size_t k = 0; k < n; ++k)
    {
        // Reducing k * j modulo n keeps the angle within one turn, where it loses less precision:
        // for n = 8, k = 5, j = 7 the product 35 becomes 3.
        for (size_t j = 0; j < n; ++j)
            out[k] += a[j] * std::polar (1.0, sign * 2.0 * std::numbers::pi * (double) ((k * j) % n) / (double) n);

        if (inverse)
            out[k] /= (double) n;
    }

    return out;
}

// The transform written the plain way, the twiddle advanced by multiplication inside every block.
void textbookFft (std::vector<Complex>& a, bool inverse)
{
    const size_t n = a.size();

    // Bit-reversal reordering, with j counting in reversed binary: for n = 8, i = 1, 2, 3, 4 gives
    // j = 4, 2, 6, 1. This needs n to be a power of two.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each pair once; a second swap at i = 4, j = 1 would
        // undo the one at i = 1.
        if (i < j)
            std::swap (a[i], a[j]);
    }

    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double t = (inverse ? 2.0 : -2.0) * std::numbers::pi / (double) len;
        const Complex step (std::cos (t), std::sin (t));

        for (size_t start = 0; start < n; start += len)
        {
            // Restarting at 1 in each block gives every block of a pass the same rounded twiddles.
            // Computing them any other way, such as with a fresh cos and sin per j, would change
            // last bits and break the exact comparison.
            Complex w (1.0, 0.0);

            for (size_t j = 0; j < len / 2; ++j)
            {
                const Complex u = a[start + j];
                const Complex v = a[start + j + len / 2] * w;
                a[start + j] = u + v;
                a[start + j + len / 2] = u - v;
                w *= step;
            }
        }
    }

    if (inverse)
        for (auto& x : a)
            x /= (double) n;
}
}

TEST (Fft, MatchesTheDirectTransformBothWays)
{
    for (size_t n : { 2u, 4u, 8u, 64u, 512u })
    {
        for (bool inverse : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "n " << n << " inverse " << inverse);
            const auto input = randomSignal (n, 7);
            auto transformed = input;
            tvl::fft (transformed, inverse);
            const auto expected = directDft (input, inverse);

            // The direct sum accumulates about n roundings of unit-sized terms.
            for (size_t k = 0; k < n; ++k)
            {
                EXPECT_NEAR (transformed[k].real(), expected[k].real(), 1e-10 * (double) n);
                EXPECT_NEAR (transformed[k].imag(), expected[k].imag(), 1e-10 * (double) n);
            }
        }
    }
}

TEST (Fft, ForwardThenInverseReturnsTheInput)
{
    for (size_t n : { 1u, 2u, 16u, 2048u, 32768u })
    {
        SCOPED_TRACE (n);
        const auto input = randomSignal (n, 11);
        auto a = input;
        tvl::fft (a, false);
        tvl::fft (a, true);

        // The twiddle recurrence drifts by about one rounding per step, up to n / 2 steps.
        for (size_t k = 0; k < n; ++k)
            ASSERT_NEAR (std::abs (a[k] - input[k]), 0.0, 1e-16 * (double) n) << k;
    }
}

TEST (Fft, CachedTwiddlesGiveBitIdenticalResultsToTheInLoopRecurrence)
{
    // Small sizes follow large ones here, so a result that depended on what an earlier, larger
    // call left behind would show up.
    for (size_t n : { 8u, 2048u, 32768u, 4u, 1024u })
    {
        for (bool inverse : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "n " << n << " inverse " << inverse);
            auto fast = randomSignal (n, 3);
            auto reference = fast;
            tvl::fft (fast, inverse);
            textbookFft (reference, inverse);

            for (size_t k = 0; k < n; ++k)
            {
                ASSERT_EQ (fast[k].real(), reference[k].real()) << k;
                ASSERT_EQ (fast[k].imag(), reference[k].imag()) << k;
            }
        }
    }
}

TEST (Fft, TrivialSizesAreUnchangedAndOtherSizesBecomeSilent)
{
    std::vector<Complex> empty;
    tvl::fft (empty, true);
    EXPECT_TRUE (empty.empty());

    for (bool inverse : { false, true })
    {
        std::vector<Complex> one { Complex (0.25, -3.0) };
        tvl::fft (one, inverse);
        EXPECT_EQ (one[0], Complex (0.25, -3.0));
    }

    // Sizes that are not powers of two keep their length, but every element comes back as zero.
    for (size_t n : { 3u, 6u, 2047u, 3000u })
    {
        SCOPED_TRACE (n);
        auto a = randomSignal (n, 5);
        tvl::fft (a, false);
        ASSERT_EQ (a.size(), n);

        for (const auto& x : a)
            EXPECT_EQ (x, Complex());
    }
}
