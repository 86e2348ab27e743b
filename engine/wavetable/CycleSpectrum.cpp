/*
 * Runs a forward FFT over one cycle and rescales its lower bins into harmonic amplitudes.
 */
#include "engine/wavetable/CycleSpectrum.h"

#include "engine/wavetable/Fft.h"
#include "engine/wavetable/Wavetable.h"

namespace tvl
{

std::vector<std::complex<double>> cycleToSpectrum (std::vector<std::complex<double>>& cycle)
{
    const size_t n = cycle.size();
    fft (cycle, false);

    std::vector<std::complex<double>> spectrum ((size_t) kFrameSize / 2 + 1);

    if (n > 3)
    {
        const size_t limit = n > (size_t) kFrameSize + 1 ? spectrum.size() : n / 2;

        // A real cosine of amplitude 1 leaves n / 2 in bin k and in its mirror n - k, so 2 / n
        // restores 1.
        for (size_t k = 1; k < limit; ++k)
            spectrum[k] = 2.0 * cycle[k] / (double) n;
    }

    return spectrum;
}

} // namespace tvl
