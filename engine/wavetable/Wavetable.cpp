#include "engine/wavetable/Wavetable.h"

#include "engine/wavetable/CycleSpectrum.h"
#include "engine/wavetable/Fft.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tvl
{

namespace
{
    using Complex = std::complex<double>;
    using Spectrum = std::vector<Complex>;

    constexpr int kNyquistHarmonic = kFrameSize / 2;

    /*  Bins of a real cycle that holds harmonics 1 to `highest` of `spectrum`, scaled so the
        inverse transform's 1/2048 leaves each harmonic at its own amplitude. The Nyquist bin has
        no conjugate partner, so it takes twice the real part and drops the imaginary one. */
    void fillBins (Spectrum& bins, const Spectrum& spectrum, int highest)
    {
        std::fill (bins.begin(), bins.end(), Complex());
        const int last = std::min ((int) spectrum.size() - 1, highest);

        for (int k = 1; k <= last; ++k)
        {
            if (k == kNyquistHarmonic)
            {
                bins[(size_t) k] = Complex (spectrum[(size_t) k].real() * (double) kFrameSize, 0.0);
            }
            else
            {
                const Complex c = spectrum[(size_t) k] * (double) kNyquistHarmonic;
                bins[(size_t) k] = c;
                bins[(size_t) (kFrameSize - k)] = std::conj (c);
            }
        }
    }

    void appendBlock (std::vector<float>& data, const Spectrum& cycle)
    {
        std::array<float, kMipStride> block;

        for (int n = 0; n < kFrameSize; ++n)
            block[(size_t) n] = (float) cycle[(size_t) n].real();

        block[kFrameSize] = block[0];
        data.insert (data.end(), block.begin(), block.end());
    }

    // One common factor for the whole table, so frames keep their levels relative to each other.
    void scaleToLevelZeroPeak (Wavetable& table)
    {
        float peak = 0.0f;

        for (int f = 0; f < table.frameCount; ++f)
        {
            const float* block = table.data.data() + Wavetable::blockOffset (f, 0);

            for (int n = 0; n < kFrameSize; ++n)
                peak = std::max (peak, std::abs (block[n]));
        }

        if (peak > 0.0f)
            for (auto& x : table.data)
                x /= peak;
    }
}

int Wavetable::levelFor (double increment) noexcept
{
    if (! std::isfinite (increment) || increment <= 0.0)
        return 0;

    const double highestHarmonic = 0.5 / std::max (increment, 1e-9);

    // The first level e with 1024 >> e <= x is 10 - floor (log2 x), and floor (log2 x) of the
    // positive x is its binary exponent (a subnormal x reads as far below 0, giving level 10).
    const auto exponent = (int) (std::bit_cast<std::uint64_t> (highestHarmonic) >> 52) - 1023;
    return std::clamp (kNumMipLevels - 1 - exponent, 0, kNumMipLevels - 1);
}

std::shared_ptr<const Wavetable> Wavetable::fromSpectra (std::string name, const std::vector<Spectrum>& spectra)
{
    auto table = std::make_shared<Wavetable> (CreationKey());
    table->name = std::move (name);
    table->frameCount = (int) spectra.size();
    // Blocks are appended in layout order, so every float is written once, with no zero fill first.
    table->data.reserve (spectra.size() * kNumMipLevels * kMipStride);

    Spectrum bins ((size_t) kFrameSize);

    for (int f = 0; f < table->frameCount; ++f)
    {
        for (int level = 0; level < kNumMipLevels; ++level)
        {
            fillBins (bins, spectra[(size_t) f], kNyquistHarmonic >> level);
            fft (bins, true);
            appendBlock (table->data, bins);
        }
    }

    scaleToLevelZeroPeak (*table);
    return table;
}

std::shared_ptr<const Wavetable> Wavetable::fromCycles (std::string name, const std::vector<std::vector<float>>& cycles)
{
    std::vector<Spectrum> spectra;
    spectra.reserve (cycles.size());
    Spectrum work;

    for (const auto& cycle : cycles)
    {
        work.assign (cycle.begin(), cycle.end());
        spectra.push_back (cycleToSpectrum (work));
    }

    return fromSpectra (std::move (name), spectra);
}

} // namespace tvl
