#pragma once

#include <complex>
#include <vector>

namespace tvl
{

/** The spectrum (harmonics 0 to 1024, DC left 0) of one time-domain cycle, given as complex
    values whose length is the cycle length: harmonics 1 to 1023 of a 2048-sample cycle (its
    Nyquist bin is ambiguous), 1 to 1024 of a longer one, and silence for a cycle of fewer than
    4 samples or of a length that is not a power of two. Transforms `cycle` in place, so a caller
    can reuse it as the next cycle's buffer. Message thread; allocates. */
std::vector<std::complex<double>> cycleToSpectrum (std::vector<std::complex<double>>& cycle);

} // namespace tvl
