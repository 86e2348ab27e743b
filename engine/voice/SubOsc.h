#pragma once

namespace tvl
{

/** The sub oscillator's wave; the values are the choice indices of "sub_shape". */
enum class SubShape
{
    sine = 0,
    triangle = 1,
    saw = 2,
    square = 3
};

/**
    The sub oscillator: a sine, a naive triangle, or a saw or square with polyBLEP corrections at
    their jumps. The phase increment is capped at 0.45 of a cycle per sample.
*/
class SubOsc
{
public:
    /** Adds n samples of `shape` at hz into left and right, with level and pan (-1..1) applied,
        and overwrites mono with the bare wave. A shape outside the four plays the sine. hz >= 0,
        sampleRate > 0. Audio thread. */
    void render (SubShape shape, float hz, float level, float pan, float sampleRate,
                 float* left, float* right, float* mono, int n) noexcept;

    double phase = 0.0;   ///< 0..1; the voice sets it to 0 at every start
};

} // namespace tvl
