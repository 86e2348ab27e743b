#pragma once

#include "engine/dsp/Rng.h"
#include "params/ParamSpec.h"

#include <array>
#include <cstdint>

namespace tvl
{

/** An LFO's wave; the values are the choice indices of "lfo1_shape" ... "lfo8_shape". */
enum class LfoShape
{
    sine = 0,
    triangle = 1,
    saw_up = 2,
    saw_down = 3,
    square = 4,
    sample_hold = 5,
    custom = 6
};

/** What one LFO takes in a control step: the same for that LFO in every voice. */
struct LfoSettings
{
    LfoShape shape = LfoShape::sine;
    float phaseStep = 0.0f;         ///< rate in Hz times the step's samples over the sample rate
    const float* table = nullptr;   ///< the drawn shape, given only for `custom`
    bool oneShot = false;
};

/** The value of `shape` at phase 0..1, in -1..1. `sample_hold` gives heldValue; `custom` reads
    the kLfoTableSize-point drawn table, interpolated linearly and wrapping to its first point, or
    gives 0 when table is null; a value outside the seven shapes gives 0. Any thread. */
float lfoShapeValue (LfoShape shape, float phase, float heldValue, const float* table) noexcept;

/** Rate in Hz of an LFO synced to the tempo: one cycle per division, a note length in whole notes
    (four beats each). Any thread. */
float lfoSyncRateHz (float bpm, float divisionWholeNotes) noexcept;

/**
    A low-frequency oscillator advanced once per control step, so its output moves in steps.

    Free-running from the phase it was started at; one-shot, it stops just short of the end of its
    first cycle and holds that value until restarted. A wrap draws a new sample-and-hold value
    whatever the shape, so the random sequence does not depend on which shape is chosen.
*/
struct Lfo
{
    /** Advances by numSamples at rateHz, stores the shape, and returns the new value (also kept in
        `output`). table is the drawn shape, needed only for `custom`. Audio thread. */
    float advance (LfoShape newShape, float rateHz, int numSamples, float sampleRate,
                   Rng& rng, const float* table, bool oneShot) noexcept;

    /** The second half of `advance`: evaluates `output` from the stored shape, phase and held
        value; table is the drawn shape, needed only for `custom`. Audio thread. */
    float evaluate (const float* table) noexcept;

    /** Starts a note: the phase from startPhase, a new held value drawn from rng, not finished,
        and `output` evaluated with the stored shape (0 for `custom`, whose table comes only with
        the next advance). Audio thread. */
    void restart (float startPhase, Rng& rng) noexcept;

    /** The first half of `advance`: stores the shape and moves the phase by phaseStep (rate in
        Hz times samples over the sample rate), drawing a held value at a wrap; `output` is
        stale until `evaluate`. Audio thread. */
    void movePhase (LfoShape newShape, float phaseStep, Rng& rng, bool oneShot) noexcept
    {
        shape = newShape;
        outputStale = true;

        if (finished)
            return;

        phase += phaseStep;

        if (phase >= 1.0f)
            endCycle (rng, oneShot);
    }

    // state
    LfoShape shape = LfoShape::sine;  ///< the shape of the last advance
    float phase = 0.0f;               ///< position in the cycle, 0..1
    float heldValue = 0.0f;           ///< the sample-and-hold value, -1..1
    float output = 0.0f;              ///< the last value, -1..1
    bool finished = false;            ///< a one-shot LFO has reached its end
    bool outputStale = false;         ///< the phase moved since `output` was evaluated

private:
    void endCycle (Rng& rng, bool oneShot) noexcept;
};

/** Advances the eight LFOs of a voice, each with its settings, in order: `movePhase` for each,
    and `evaluate` for those whose bit (1 << index) is set in wanted; the others' outputs stay
    stale until someone needs them. Audio thread. */
void advanceLfos (std::array<Lfo, kNumLfos>& lfos, const std::array<LfoSettings, kNumLfos>& settings,
                  std::uint32_t wanted, Rng& rng) noexcept;

} // namespace tvl
