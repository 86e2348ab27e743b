#pragma once

#include "engine/Engine.h"
#include "processor/HeldNotes.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/**
    What the editor reads of the running synthesizer: the values the audio thread publishes after
    every block (peaks, voice count, held notes, LFO phases, modulation offsets and the output mix
    for the scope) and the engine's own published state (the fracture's step, the tables the
    oscillators and LFOs play).

    One writer, the audio thread, stores each value relaxed after every block; readers on the
    message thread load them relaxed and without a lock, and may see values of two successive
    blocks side by side. The held notes are one value: their notes and count travel in one word,
    so they always come from one block. Only the processor writes.
*/
class EditorFeed
{
public:
    /** Capacity of the scope in samples. */
    static constexpr int kScopeSize = 16384;

    /** A feed of engine, which must outlive it. Message thread; allocates. */
    explicit EditorFeed (const tvl::Engine& engine);

    /** Largest absolute sample of the left output of the last block. Message thread. */
    float peakLeft() const noexcept { return peakLeftValue.load (std::memory_order_relaxed); }

    /** Largest absolute sample of the right output of the last block. Message thread. */
    float peakRight() const noexcept { return peakRightValue.load (std::memory_order_relaxed); }

    /** Sounding voices after the last block, 0..16. Message thread. */
    int activeVoiceCount() const noexcept { return voiceCount.load (std::memory_order_relaxed); }

    /** Phase 0..1 of global LFO lfo (0..7) after the last block. Message thread. */
    float lfoPhase (int lfo) const noexcept { return lfoPhases[(size_t) lfo].load (std::memory_order_relaxed); }

    /** The modulation offset of parameter paramIndex (0..330) in normalised units after the last
        block: the newest sounding voice's, the global one for an effect parameter. Message thread. */
    float modValue (int paramIndex) const noexcept { return modValues[(size_t) paramIndex].load (std::memory_order_relaxed); }

    /** The held notes after the last block, all of that one block. Message thread. */
    HeldNotes heldNotes() const noexcept { return HeldNotes::unpack (heldNotesWord.load (std::memory_order_relaxed)); }

    /** The fracture's grid step modulo 16, as the engine publishes it. Message thread. */
    int fractureStep() const noexcept { return engine.effects.fractureStep.load (std::memory_order_relaxed); }

    /** Whether the fracture's current step repeats a slice. Message thread. */
    bool isFractureRepeating() const noexcept { return engine.effects.fractureRepeating.load (std::memory_order_relaxed); }

    /** The table oscillator osc (0..2) plays now; valid while current or retired (Engine::tableFor).
        Message thread. */
    const tvl::Wavetable* tableFor (int osc) const noexcept { return engine.tableFor (osc); }

    /** The kLfoTableSize values of the drawn shape LFO lfo (0..7) plays now. Message thread. */
    const float* lfoTable (int lfo) const noexcept { return engine.lfoTables[(size_t) lfo].current(); }

    /** Samples of the output mix waiting in the scope. Message thread. */
    int numScopeSamplesReady() const noexcept { return scopeFifo.getNumReady(); }

    /** Moves the oldest min(maxSamples, numScopeSamplesReady()) samples of the output mix,
        (left + right) / 2, into destination and returns their number. The visualizer is the only
        reader. Message thread. */
    int readScope (float* destination, int maxSamples) noexcept;

private:
    friend class TonvaleProcessor;
    friend struct EditorFeedTestAccess;

    /** Publishes the block's peaks and the engine's voice count, LFO phases, held notes and
        modulation offsets. Audio thread. */
    void publish (const float* left, const float* right, int numSamples) noexcept;

    /** Publishes held whole, its count clamped to 0..8 and its notes to 0..127. Audio thread. */
    void publishHeldNotes (const HeldNotes& held) noexcept { heldNotesWord.store (held.pack(), std::memory_order_relaxed); }

    /** Writes as much of the block's mono mix as the scope has room for; whatever the visualizer
        has not read yet stays. Audio thread. */
    void writeScope (const float* left, const float* right, int numSamples) noexcept;

    const tvl::Engine& engine;

    std::atomic<float> peakLeftValue { 0.0f };
    std::atomic<float> peakRightValue { 0.0f };
    std::atomic<int> voiceCount { 0 };
    std::array<std::atomic<float>, tvl::kNumLfos> lfoPhases {};
    std::atomic<std::uint64_t> heldNotesWord { 0 };   // HeldNotes::pack(); one word, so relaxed cannot tear it
    std::array<std::atomic<float>, tvl::kNumParams> modValues {};

    juce::AbstractFifo scopeFifo { kScopeSize };
    std::vector<float> scopeBuffer;

    std::array<float, tvl::kNumParams> modScratch {};   // the audio thread's work area

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorFeed)
};
