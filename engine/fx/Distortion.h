#pragma once

#include "engine/dsp/Halfband.h"
#include "engine/fx/FxContext.h"

#include <array>

namespace tvl
{

/** The "dist_mode" choices; any other number shapes as soft. */
enum class DistMode : int
{
    soft,
    hard,
    fold,
    tube,
    crush,
    rectify
};

/**
    Effect module 0: a waveshaper in six modes, then a one-pole tone low-pass and a dry/wet mix.

    Every mode but crush shapes at twice the rate between two half-band filters, which together
    delay the wet signal by 22.5 samples; the dry path is not delayed to match. Crush quantises
    and holds at the base rate and adds no delay. Tube and rectify add a DC blocker after the
    downsampler, because their curves are asymmetric.
*/
class Distortion
{
public:
    /** Stores the rate. Message thread. */
    void prepare (float newSampleRate) noexcept;

    /** Clears the oversampler histories; tone, DC blocker and crush memories persist by design.
        Audio thread. */
    void reset() noexcept;

    /** Distorts n samples of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** Stands in for process over silence while the module is at rest, as Effects::passSilence
        states; true when it did. Audio thread. */
    bool passSilence (int n, const FxContext& ctx) noexcept;

    /** What the shaping of every mode takes from the drive (0..1), worked out once per call. */
    struct Shaping
    {
        float gain = 1.0f;           ///< pre-gain 10^(36 drive / 20), 0 to +36 dB
        float compensation = 1.0f;   ///< output gain 1 / (1 + 1.2 drive)
        float foldTurns = 0.25f;     ///< the fold's (1 + 9 drive) pi / 2, in turns
        float levels = 65536.0f;     ///< crush's quantiser steps per unit, 2^(16 - 13 drive)

        /** The figures for drive. Any thread. */
        static Shaping forDrive (float drive) noexcept;
    };

    /** The mode a "dist_mode" choice index selects: soft for any number outside the six. Any thread. */
    static DistMode modeOf (int modeIndex) noexcept;

    /** What mode makes of one sample x before the module's filters: the oversampled modes'
        curve (the fold ignores gain and compensation), crush's quantiser. `process` shapes with
        exactly this, in lanes. Any thread. */
    static float shape (DistMode mode, const Shaping& shaping, float x) noexcept;

    /** Pole of the DC blocker that follows tube and rectify, whose curves are asymmetric. */
    static constexpr float dcBlockerPole = 0.995f;

private:
    struct Settings
    {
        float drive, toneCoeff, mix;
        Shaping shaping;
        DistMode mode;   // an unknown number already turned into soft
    };

    void processCrush (float* left, float* right, int n, const Settings& s) noexcept;
    void processOversampled (float* x, int n, int channel, const Settings& s) noexcept;

    // Samples per pass of the oversampled path (its scratch buffers live on the stack).
    static constexpr int maxPass = Halfband::maxBlock;

    // settings
    float sampleRate = 48000.0f;

    // state: per channel (left, right)
    std::array<float, 2> tone {};
    std::array<std::array<float, 2>, 2> dcBlocker {};   // previous input, previous output
    std::array<float, 2> crushHeld {};
    float crushCount = 0.0f;                             // shared by both channels
    std::array<Halfband, 4> halfbands;                   // upsampler left, right, downsampler left, right
};

} // namespace tvl
