#pragma once

#include <bit>
#include <cstdint>

namespace tvl
{

/** Where an envelope stands. */
enum class EnvStage
{
    idle = 0,
    attack = 1,
    decay = 2,
    sustain = 3,
    release = 4
};

/** An envelope's five settings, as the voice reads them from the parameters. */
struct EnvelopeSettings
{
    float attack = 0.0f;    ///< seconds
    float decay = 0.0f;     ///< seconds
    float sustain = 0.0f;   ///< level 0..1
    float release = 0.0f;   ///< seconds
    float curve = 0.0f;     ///< 0 (linear) .. 1
};

/** e^x for -87 <= x <= 0, within 1e-7 of the exact value relative to it (8.2e-8 measured over
    every float of the range); the envelope curve's exponential. Pure arithmetic without a
    branch or a clamp, so a loop over it vectorises under GCC's default trapping maths, where a
    loop calling std::exp does not; the caller keeps x in range. Any thread. */
inline float curveExp (float x) noexcept
{
    // Round x / ln 2 to the nearest whole k by adding and removing 1.5 * 2^23, then take the
    // rest r = x - k ln 2 (|r| <= ln 2 / 2) with ln 2 split in two, so r carries no extra error.
    constexpr float roundingShift = 12582912.0f;
    constexpr float log2e = 1.44269504089f;
    constexpr float ln2High = 0.693359375f;
    constexpr float ln2Low = -2.12194440e-4f;
    const float k = (x * log2e + roundingShift) - roundingShift;
    const float r = (x - k * ln2High) - k * ln2Low;

    // Minimax polynomial of e^r on |r| <= ln 2 / 2 (the classic single-precision set).
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const float er = p * (r * r) + r + 1.0f;

    // 2^k, built in the exponent field; k stays within -126..0.
    const auto scale = std::bit_cast<float> ((std::int32_t) ((int) k + 127) << 23);
    return er * scale;
}

/**
    An ADSR envelope whose stages all bend the same way: with curve c > 0 each stage moves fast
    at its start and slowly at its end, (1 - e^(-6c x)) / (1 - e^(-6c)) of the way at x; curve 0
    is linear. The exponential is `curveExp`.

    Each stage lasts its time exactly (one sample for a time of 0 or less). Attack and release
    start from wherever the level stands, so a retrigger or an early release does not click. The
    owner writes the settings before ticking; they act at once, sustain included.
*/
struct Envelope
{
    /** Advances one sample and returns the new level. Audio thread. */
    float tick() noexcept;

    /** Advances numSamples, writing each new level to levels; the same levels as numSamples calls
        of `tick`. Audio thread. */
    void process (float* levels, int numSamples) noexcept;

    /** Advances numSamples without writing the levels between: the same state as `process`, at
        the cost of one curve evaluation, for an envelope whose level is read once per step.
        Audio thread. */
    void advance (int numSamples) noexcept;

    /** Enters the release from the current level; does nothing while idle. Audio thread. */
    void startRelease() noexcept;

    /** Restarts the attack from the current level. Audio thread. */
    void retrigger() noexcept;

    /** Takes the five settings and the rate. Audio thread. */
    void configure (const EnvelopeSettings& settings, float newSampleRate) noexcept;

    // settings
    float attack = 0.0f;         ///< seconds
    float decay = 0.0f;          ///< seconds
    float sustain = 0.0f;        ///< level 0..1
    float release = 0.0f;        ///< seconds
    float curve = 0.0f;          ///< 0 (linear) .. 1
    float sampleRate = 48000.0f; ///< Hz

    // state
    float level = 0.0f;          ///< the output
    float startLevel = 0.0f;     ///< where the running attack or release began
    float progress = 0.0f;       ///< 0..1 within the stage
    EnvStage stage = EnvStage::idle;

    /** Runs the four envelopes of a voice for numSamples (1..kRenderStep): the first one's levels
        into levels as `process` writes them, the others as `advance` leaves them. The same as
        those calls; faster, because the four progress sums run side by side. Audio thread. */
    static void processVoice (Envelope* envs, float* levels, int numSamples) noexcept;

private:
    template <EnvStage moving>
    int runStage (float* levels, int start, int numSamples) noexcept;

    template <EnvStage moving>
    int skipStage (int start, int numSamples) noexcept;

    template <EnvStage moving>
    void finishStage() noexcept;
};

} // namespace tvl
