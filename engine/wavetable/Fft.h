#pragma once

#include <complex>
#include <vector>

namespace tvl
{

/** Transforms `a` in place with a radix-2 complex FFT: the forward transform has the negative
    exponent, the inverse the positive one and divides by the size, so forward then inverse
    returns the input. Sizes 0 and 1 are left as they are; any other size that is not a power
    of two has no transform and becomes all zeros. Message thread or any non-audio thread;
    may allocate (a per-thread twiddle cache grows on first use of a larger size). */
void fft (std::vector<std::complex<double>>& a, bool inverse);

} // namespace tvl
