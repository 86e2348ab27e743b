#include "engine/dsp/Halfband.h"

#include "engine/dsp/LaneVector.h"
#include "engine/dsp/Silence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{

/*  out[m] = sum over k of coeffs[k] * taps[k][m] for m below count, each sum taken tap by tap
    from +0 exactly as convolveFrom does, eight outputs to a vector. taps[k] must be readable for
    count rounded up to a whole vector. Four vectors run side by side to hide the latency of the
    additions; the AVX2 clone leaves FMA out, so both clones give the scalar bits. */
TVL_LANE_CLONES void convolveLanes (const float* coeffs, const float* const* taps, float* out, int count) noexcept
{
    constexpr int width = 4 * kLanes;
    int m = 0;

    for (; m + width <= count; m += width)
    {
        Floats8 sums[4] {};

        for (int k = 0; k < kHalfbandTaps; ++k)
            for (int v = 0; v < 4; ++v)
                sums[v] += coeffs[k] * loadLanes (taps[k] + m + v * kLanes);

        std::memcpy (out + m, sums, sizeof (sums));
    }

    for (; m < count; m += kLanes)
    {
        Floats8 sum {};

        for (int k = 0; k < kHalfbandTaps; ++k)
            sum += coeffs[k] * loadLanes (taps[k] + m);

        std::memcpy (out + m, &sum, (size_t) std::min (kLanes, count - m) * sizeof (float));
    }
}
} // namespace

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

Halfband::Stream Halfband::beginStream() const noexcept
{
    Stream stream;
    std::copy_n (history.begin() + pos, kHalfbandTaps, stream.samples.begin());
    stream.count = kHalfbandTaps;
    return stream;
}

void Halfband::endStream (const Stream& stream) noexcept
{
    const int added = stream.count - kHalfbandTaps;
    pos = (pos + added) % kHalfbandTaps;

    for (int k = 0; k < kHalfbandTaps; ++k)
        store ((pos + k) % kHalfbandTaps, stream.samples[(std::size_t) (added + k)]);
}

void Halfband::upsampleBlock (const float* in, float* out, int n) noexcept
{
    for (; n > maxBlock; n -= maxBlock, in += maxBlock, out += 2 * maxBlock)
        upsampleBlock (in, out, maxBlock);

    auto stream = beginStream();
    float* next = stream.samples.data() + stream.count;

    for (int i = 0; i < n; ++i)
    {
        *next++ = 2.0f * in[i];
        *next++ = 0.0f;
    }

    std::fill (next, stream.samples.data() + stream.samples.size(), 0.0f);
    stream.count += 2 * n;

    // Output t ends its window on stream sample 47 + t.
    std::array<const float*, kHalfbandTaps> taps;

    for (int k = 0; k < kHalfbandTaps; ++k)
        taps[(std::size_t) k] = stream.samples.data() + 1 + k;

    convolveLanes (coeffs.data(), taps.data(), out, 2 * n);
    endStream (stream);
}

void Halfband::downsampleBlock (const float* in, float* out, int n) noexcept
{
    for (; n > maxBlock; n -= maxBlock, in += 2 * maxBlock, out += maxBlock)
        downsampleBlock (in, out, maxBlock);

    auto stream = beginStream();
    std::copy_n (in, 2 * n, stream.samples.begin() + stream.count);
    stream.count += 2 * n;

    // Output i ends its window on stream sample 48 + 2i, so its taps alternate between the
    // even and odd samples of the stream; split apart, each tap reads one straight run.
    constexpr int half = (kHalfbandTaps + 2 * maxBlock) / 2 + 1 + kLanes;
    alignas (32) std::array<float, half> even {}, odd {};

    for (int j = 0; j < stream.count; ++j)
        (j % 2 == 0 ? even : odd)[(std::size_t) (j / 2)] = stream.samples[(std::size_t) j];

    std::array<const float*, kHalfbandTaps> taps;

    for (int k = 0; k < kHalfbandTaps; ++k)
        taps[(std::size_t) k] = (k % 2 == 0 ? even.data() : odd.data()) + 1 + k / 2;

    convolveLanes (coeffs.data(), taps.data(), out, n);
    endStream (stream);
}

} // namespace tvl
