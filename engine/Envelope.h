#pragma once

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

/**
    An ADSR envelope whose stages all bend the same way: with curve c > 0 each stage moves fast
    at its start and slowly at its end, (1 - e^(-6c x)) / (1 - e^(-6c)) of the way at x; curve 0
    is linear.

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

    /** Enters the release from the current level; does nothing while idle. Audio thread. */
    void startRelease() noexcept;

    /** Restarts the attack from the current level. Audio thread. */
    void retrigger() noexcept;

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

private:
    template <EnvStage moving>
    int runStage (float* levels, int start, int numSamples) noexcept;

    template <EnvStage moving>
    void finishStage() noexcept;
};

} // namespace tvl
