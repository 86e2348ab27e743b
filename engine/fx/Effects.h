#pragma once

#include "engine/fx/Chorus.h"
#include "engine/fx/Compressor.h"
#include "engine/fx/Delay.h"
#include "engine/fx/Distortion.h"
#include "engine/fx/Equaliser.h"
#include "engine/fx/Flanger.h"
#include "engine/fx/Fracture.h"
#include "engine/fx/FreqShifter.h"
#include "engine/fx/Hyper.h"
#include "engine/fx/Phaser.h"
#include "engine/fx/Resonator.h"
#include "engine/fx/Reverb.h"
#include "engine/fx/FxContext.h"
#include "engine/fx/RackOrder.h"

#include <atomic>

namespace tvl
{

/**
    The effects rack: twelve stereo modules that process the engine's mix in place, one after
    another, in the order set by `setOrder`. A module whose on switch is below 0.5 is skipped and
    its state stands still; a module at rest that is given silence only moves its clocks, since
    it would return that silence. Each module is its own class holding its own state; the rack owns
    one of each, prepares them and dispatches to them. All memory is allocated in `prepare`.
*/
class Effects
{
public:
    /** Builds every module; `prepare` must run before the first `process`. */
    Effects() = default;

    /** Stores the rate, sizes and clears every line, designs rate-dependent coefficients and
        resets. Message thread, or the audio thread's prepare step; allocates. Never concurrent
        with `process`. */
    void prepare (float newSampleRate);

    /** Clears the rack's audio memory (lines, oversampler histories, one-shot states); filter
        memories, LFO phases and envelopes persist. Called by prepare. */
    void reset() noexcept;

    /** Runs the switched-on modules of one complete order over n samples (at most
        kFxBlock) of both channels, in place. Before the first prepare it outputs silence.
        Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** The rate the rack was last prepared for; 48000 before. */
    float getSampleRate() const noexcept { return sampleRate; }

    /** Publishes newOrder whole when it is a permutation of 0..11 and returns true; otherwise
        keeps the current order and returns false. Message thread (one writer at a time). */
    bool setOrder (const FxOrder& newOrder) noexcept { return rackOrder.set (newOrder); }

    /** The complete processing order the next block runs. Any thread. */
    FxOrder getOrder() const noexcept { return rackOrder.get(); }

    /** Fracture display: true while the current grid step repeats a slice, false while the
        fracture is off. Written by the audio thread, read by the editor, relaxed order. */
    std::atomic<bool> fractureRepeating { false };

    /** Fracture display: grid steps counted modulo 16; keeps its value while the fracture is
        off. Written by the audio thread, read by the editor, relaxed order. */
    std::atomic<int> fractureStep { 0 };

private:
    static bool isOn (const FxContext& ctx, FxModule module) noexcept;
    void runModule (FxModule module, float* left, float* right, int n, const FxContext& ctx) noexcept;
    /** Each module's passSilence: stands in for process over n samples of +0 in both channels
        while the module is at rest (every line and memory +0), where process would output +0:
        moves only what process would move (LFO phases, write positions) and returns true.
        Otherwise does nothing and returns false. Audio thread. */
    bool passSilence (FxModule module, int n, const FxContext& ctx) noexcept;

    // settings
    float sampleRate = 48000.0f;
    bool prepared = false;

    // state
    RackOrder rackOrder;   // written whole by the message thread, read once per block

    // state: one instance of each module
    Distortion distortion;
    Fracture fracture;
    Chorus chorus;
    Flanger flanger;
    Phaser phaser;
    Hyper hyper;
    FreqShifter freqShifter;
    Resonator resonator;
    Delay delay;
    Reverb reverb;
    Equaliser equaliser;
    Compressor compressor;
};

} // namespace tvl
