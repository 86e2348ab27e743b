#pragma once

/**
    The output gain around a sound switch: a linear ramp from full level to silence before the
    engine takes a loaded sound, and back after it. The ramp lasts kFadeSeconds, so it moves a
    sample by at most its level / (kFadeSeconds * rate) beyond the signal's own step.
    Audio thread (prepare in the prepare step).
*/
class SwitchFade
{
public:
    /** Length of each ramp: long enough not to click, short enough not to be heard as a gap. */
    static constexpr double kFadeSeconds = 0.005;

    /** Sets the ramp's step for sampleRate and starts at full level, or silent when open is false. */
    void prepare (double sampleRate, bool open) noexcept;

    /** Ramps toward full level (open) or silence while multiplying n samples of both channels;
        right may equal left. Audio thread. */
    void apply (float* left, float* right, int n, bool open) noexcept;

    /** True once the gain has reached silence. Audio thread. */
    bool isSilent() const noexcept { return gain <= 0.0f; }

    /** Jumps to silence, for a block that renders nothing. Audio thread. */
    void silence() noexcept { gain = 0.0f; }

private:
    // settings
    float step = 1.0f;

    // state
    float gain = 1.0f;
};
