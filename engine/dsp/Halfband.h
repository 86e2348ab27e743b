#pragma once

#include <array>
#include <cstddef>

namespace tvl
{

/** Taps of the half-band low-pass of the 2x oversampler. */
inline constexpr int kHalfbandTaps = 47;

/** Two consecutive samples at the doubled rate, in time order. */
struct OversampledPair
{
    float first, second;
};

/**
    The 47-tap half-band low-pass FIR (Blackman-windowed sinc, unity gain at 0 Hz) used for 2x
    up- and downsampling. One instance filters one direction of one channel.

    The history ring stores every sample twice (at slot i and i + 47), so the 47 newest samples
    always lie contiguously and each output is one straight dot product. The block methods give
    the same bits as the per-sample ones: each output is still summed tap by tap in order, eight
    outputs side by side.
*/
class Halfband
{
public:
    /** Designs the taps and clears the history. */
    Halfband() noexcept;

    /** Clears the history. Audio thread. */
    void clear() noexcept;

    /** The 47 taps, symmetric around tap 23. */
    const std::array<float, kHalfbandTaps>& getCoefficients() const noexcept { return coeffs; }

    /** Upsamples one input sample into two samples at twice the rate (zero stuffing, gain 2 to
        keep the level). Audio thread. */
    OversampledPair upsample (float x) noexcept;

    /** Low-passes two samples at twice the rate, in time order, and keeps one. Audio thread. */
    float downsample (float a, float b) noexcept;

    /** n calls of upsample: n samples in, 2n out in time order, the same bits. in and out must
        not overlap. Audio thread. */
    void upsampleBlock (const float* in, float* out, int n) noexcept;

    /** n calls of downsample: 2n samples in, in time order, n out, the same bits. in and out
        must not overlap. Audio thread. */
    void downsampleBlock (const float* in, float* out, int n) noexcept;

    /** Largest n that one pass of the block methods takes; longer blocks run in passes. */
    static constexpr int maxBlock = 64;

    /** True when the whole history is +0, so the filter outputs +0 while +0 comes in. */
    bool isSilent() const noexcept;

    /** The same as storing n samples of +0 (at twice the rate) into a silent history: only the
        write slot moves. Audio thread. */
    void pushSilence (int n) noexcept { pos = (pos + n) % kHalfbandTaps; }

private:
    void store (int slot, float x) noexcept { history[(std::size_t) slot] = history[(std::size_t) (slot + kHalfbandTaps)] = x; }
    static int nextSlot (int slot) noexcept { return slot >= kHalfbandTaps - 1 ? 0 : slot + 1; }
    float convolveFrom (int slot) const noexcept;

    // The stream as one straight run: the 47 newest samples of the history, oldest first, then
    // a pass's new samples, then room for the last vector's lanes beyond the end.
    struct Stream
    {
        alignas (32) std::array<float, kHalfbandTaps + 2 * maxBlock + 8> samples;
        int count;
    };

    Stream beginStream() const noexcept;
    void endStream (const Stream& stream) noexcept;

    // derived coefficients
    std::array<float, kHalfbandTaps> coeffs {};

    // state
    std::array<float, 2 * kHalfbandTaps> history {};
    int pos = 0;
};

} // namespace tvl
