#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/DelayLineLanes.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/** The "res_octave" choices: the strings sound an octave down, at the note, or an octave up. */
enum class ResOctave : int
{
    down,
    unison,
    up
};

/**
    Effect module 7: four plucked-string loops per channel (a delay line with a one-pole low-pass
    and tanh saturation in the loop), excited by the input and tuned once per call to the four
    newest held notes (repeating when fewer are held). The right channel's strings can be detuned
    up to 15 cents sharp. With no note held the strings keep their last tuning; a string never
    tuned stays silent. The eight strings are tuned together, so they all run or all stand still,
    side by side as the lanes of one vector.
*/
class Resonator
{
public:
    /** Strings per channel. */
    static constexpr int numStrings = 4;

    /** Pitch ratio of each ResOctave. */
    static constexpr std::array<float, 3> octaves { 0.5f, 1.0f, 2.0f };

    /** Stores the rate and sizes the eight 100 ms lines (zeros, write position 0); the periods
        keep their values until a held note retunes them. Message thread; allocates. */
    void prepare (float newSampleRate);

    /** Clears the lines; damping memories and periods persist. Audio thread. */
    void reset() noexcept;

    /** Retunes to ctx's held notes, then processes n samples (1 to kFxBlock) of both channels in
        place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** The smoothed loop period in samples of one string (channel 0 left, 1 right); 0 for a
        string never tuned. */
    float getPeriod (int channel, int string) const noexcept;

private:
    void retune (const FxContext& ctx) noexcept;

    // settings
    float sampleRate = 48000.0f;

    // state per channel and string (lane 4 channel + string): the line, the loop low-pass
    // memory, the smoothed period
    DelayLineLanes lines;
    std::array<std::array<float, numStrings>, 2> damp {};
    std::array<std::array<float, numStrings>, 2> periods {};
};

} // namespace tvl
