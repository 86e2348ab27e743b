#include "engine/dsp/Halfband.h"

#include "engine/dsp/Silence.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

Halfband::Halfband() noexcept
{
    // Single precision throughout, so every build designs bit-identical taps.
    float sum = 0.0f;

    for (int i = 0; i < kHalfbandTaps; ++i)
    {
        const int n = i - 23;
        const float sinc = n == 0 ? 0.5f : std::sin ((float) n * 1.5707964f) / ((float) n * 3.1415927f);
        const float window = 0.42f - 0.5f * std::cos (6.2831855f * (float) i / 46.0f)
                                   + 0.08f * std::cos (12.566371f * (float) i / 46.0f);
        coeffs[(std::size_t) i] = window * sinc;
        sum += coeffs[(std::size_t) i];
    }

    for (auto& c : coeffs)
        c /= sum;
}

void Halfband::clear() noexcept
{
    std::fill (history.begin(), history.end(), 0.0f);
}

bool Halfband::isSilent() const noexcept
{
    return std::all_of (history.begin(), history.end(), isPositiveZero);
}

float Halfband::convolveFrom (int slot) const noexcept
{
    float sum = 0.0f;

    for (int k = 0; k < kHalfbandTaps; ++k)
        sum += coeffs[(std::size_t) k] * history[(std::size_t) (slot + k)];

    return sum;
}

OversampledPair Halfband::upsample (float x) noexcept
{
    store (pos, 2.0f * x);
    const int stuffed = nextSlot (pos);
    const float first = convolveFrom (stuffed);

    store (stuffed, 0.0f);
    pos = nextSlot (stuffed);
    return { first, convolveFrom (pos) };
}

float Halfband::downsample (float a, float b) noexcept
{
    store (pos, a);
    const int second = nextSlot (pos);
    store (second, b);
    pos = nextSlot (second);
    return convolveFrom (pos);
}

} // namespace tvl
