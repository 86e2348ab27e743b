#include "engine/wavetable/Fft.h"

#include "engine/dsp/LaneClones.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tvl
{

namespace
{
    using Complex = std::complex<double>;

    bool isPowerOfTwo (size_t n) noexcept { return n != 0 && (n & (n - 1)) == 0; }

    /*  Forward twiddles of every stage up to `size`, the stage of length len at offset len / 2 - 1.
        Each stage is advanced by repeated multiplication from (1, 0), exactly as an in-loop
        recurrence would, so the cached values are bit-identical to it; the inverse twiddles are
        their exact conjugates. The cache is per thread, so it needs no lock. */
    const std::vector<Complex>& forwardTwiddles (size_t size)
    {
        thread_local std::vector<Complex> table;

        for (size_t len = (table.size() + 1) * 2; len <= size; len *= 2)
        {
            const double t = -2.0 * std::numbers::pi / (double) len;
            const Complex step (std::cos (t), std::sin (t));
            Complex w (1.0, 0.0);

            for (size_t j = 0; j < len / 2; ++j)
            {
                table.push_back (w);
                w = Complex (w.real() * step.real() - w.imag() * step.imag(),
                             w.real() * step.imag() + w.imag() * step.real());
            }
        }

        return table;
    }

    void reorderByBitReversal (std::vector<Complex>& a) noexcept
    {
        const size_t n = a.size();

        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;

            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;

            j ^= bit;

            if (i < j)
                std::swap (a[i], a[j]);
        }
    }

    /*  The butterflies spell out the complex product, which keeps std::complex's NaN-recovery
        call out of the inner loop and rounds as the library product does for finite values. */
    template <bool inverse>
    [[gnu::always_inline]] inline void butterflyStages (std::vector<Complex>& a, const std::vector<Complex>& twiddles) noexcept
    {
        const size_t n = a.size();
        double* data = reinterpret_cast<double*> (a.data());

        for (size_t half = 1; half < n; half *= 2)
        {
            const Complex* w = twiddles.data() + (half - 1);

            for (size_t start = 0; start < n; start += 2 * half)
            {
                double* lo = data + 2 * start;
                double* hi = lo + 2 * half;

                for (size_t j = 0; j < half; ++j)
                {
                    const double wr = w[j].real();
                    const double wi = inverse ? -w[j].imag() : w[j].imag();
                    const double xr = hi[2 * j], xi = hi[2 * j + 1];
                    const double vr = xr * wr - xi * wi;
                    const double vi = xr * wi + xi * wr;
                    const double ur = lo[2 * j], ui = lo[2 * j + 1];

                    lo[2 * j]     = ur + vr;
                    lo[2 * j + 1] = ui + vi;
                    hi[2 * j]     = ur - vr;
                    hi[2 * j + 1] = ui - vi;
                }
            }
        }
    }

    /*  Compiled for AVX2 and for the baseline, chosen at load time: the wider vectors take about
        a third off the transforms, and neither version contracts to FMA, so both round alike. */
    TVL_LANE_CLONES
    void runStages (std::vector<Complex>& a, const std::vector<Complex>& twiddles, bool inverse) noexcept
    {
        if (inverse)
            butterflyStages<true> (a, twiddles);
        else
            butterflyStages<false> (a, twiddles);
    }
}

void fft (std::vector<Complex>& a, bool inverse)
{
    const size_t n = a.size();

    if (n > 1 && ! isPowerOfTwo (n))
    {
        std::fill (a.begin(), a.end(), Complex());
        return;
    }

    if (n > 1)
    {
        reorderByBitReversal (a);
        runStages (a, forwardTwiddles (n), inverse);
    }

    if (inverse)
        for (auto& x : a)
            x /= (double) n;
}

} // namespace tvl
