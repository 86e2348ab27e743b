#pragma once

#include "engine/dsp/Rng.h"
#include "engine/voice/Warp.h"
#include "engine/wavetable/Wavetable.h"

#include <array>

namespace tvl
{

/**
    A wavetable oscillator: up to kMaxUnison detuned and panned copies of one table, morphing
    between two neighbouring frames, with two warp slots that bend the read phase, crossfade to a
    mirrored read or shape the read sample.

    The voice fills a `Settings` once per control step and calls `render` for that step. Each copy
    reads the mip level that keeps its harmonics (widened by the warps) below Nyquist. The stored
    phases advance unwarped; copies beyond the unison count keep their phases.
*/
class WavetableOsc
{
public:
    /** One step's settings, computed by the voice from the effective parameter values. */
    struct Settings
    {
        const Wavetable* table = nullptr;     ///< the table to play; null, or no frames, is silence
        float position = 0.0f;                ///< frame position over the table, 0..1
        float pitch = 0.0f;                   ///< semitones from the voice pitch
        float level = 0.75f;                  ///< output level of all copies together
        float pan = 0.0f;                     ///< -1 (left) .. 1 (right)
        int unison = 1;                       ///< copies, clamped to 1..kMaxUnison
        float detune = 0.25f;                 ///< 0..1; 1 spreads the copies over -50..+50 cents
        float width = 1.0f;                   ///< 0..1; 1 spreads the copies' pans over -1..+1 around `pan`
        WarpMode warp1 = WarpMode::none;      ///< warp slot 1, applied first
        WarpMode warp2 = WarpMode::none;      ///< warp slot 2
        float warp1Amount = 0.0f;             ///< 0..1; 0 turns slot 1 off
        float warp2Amount = 0.0f;             ///< 0..1; 0 turns slot 2 off
        const float* warp1Source = nullptr;   ///< FM, AM, RM source of slot 1, one sample per rendered sample
        const float* warp2Source = nullptr;   ///< FM, AM, RM source of slot 2, one sample per rendered sample
    };

    /** Starts a voice: with randomPhase > 0 draws 16 uniform values from rng and sets phase i to
        u_i * randomPhase, whatever the unison count; otherwise zeroes every phase without drawing.
        Audio thread. */
    void start (float randomPhase, Rng& rng) noexcept;

    /** Adds n samples into left and right (level and pan applied) and overwrites mono with the
        unpanned output at unity level, for use as another oscillator's warp source. baseHz (the
        voice pitch, >= 0) and sampleRate (> 0) are in Hz. Any n; the mip levels and per-copy
        gains are set once per call. Audio thread. */
    void render (const Settings& settings, float baseHz, float sampleRate,
                 float* left, float* right, float* mono, int n) noexcept;

    std::array<double, kMaxUnison> phases {};   ///< phase 0..1 of each unison copy

private:
    /** Everything one render call fixes for its copies, side by side so the step loops stream it. */
    struct Plan
    {
        int numCopies = 1;
        bool multiWrap = false;      // some increment is 1 or more, so a phase may pass several wraps
        float morph = 0.0f;          // weight of frame1
        float monoWeight = 1.0f;
        std::array<double, kMaxUnison> increments {};   // 0 past numCopies, for the copies' lanes
        // set for the first numCopies entries only
        std::array<float, kMaxUnison> gainLeft;
        std::array<float, kMaxUnison> gainRight;
        std::array<const float*, kMaxUnison> frame0;   // the copy's mip level of each frame
        std::array<const float*, kMaxUnison> frame1;
    };

    /** What a plan is made from. A table is known by its data and frame count: a new table with
        the same two holds its blocks at the same places. */
    struct PlanInputs
    {
        const float* tableData = nullptr;
        int frameCount = 0;
        float position = 0.0f, pitch = 0.0f, level = 0.0f, pan = 0.0f, detune = 0.0f, width = 0.0f;
        int unison = 0;
        WarpMode warp1 = WarpMode::none, warp2 = WarpMode::none;
        float warp1Amount = 0.0f, warp2Amount = 0.0f, baseHz = 0.0f, sampleRate = 0.0f;

        bool operator== (const PlanInputs&) const = default;
    };

    struct StepRenderer;

    static PlanInputs inputsOf (const Settings& settings, float baseHz, float sampleRate) noexcept;
    void updatePlan (const Settings& settings, float baseHz, float sampleRate) noexcept;
    void updateDetune (int numCopies, float detune) noexcept;
    void updatePan (int numCopies, float width, float pan) noexcept;

    // derived per-copy values, kept across steps and recomputed only when their inputs change
    PlanInputs planInputs;   // a frame count of 0 marks no plan yet
    Plan plan;
    int detuneCopies = 0;
    float detuneAmount = 0.0f;
    std::array<double, kMaxUnison> detuneRatios {};   // 2^(detune * spread / 24)
    int panCopies = 0;
    float panWidth = 0.0f;
    float panCentre = 0.0f;
    std::array<float, kMaxUnison> panLeft {};         // pan law gains before the level
    std::array<float, kMaxUnison> panRight {};
};

} // namespace tvl
