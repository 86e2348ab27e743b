#pragma once

#include "engine/Arpeggiator.h"
#include "engine/EngineConstants.h"
#include "engine/LfoTable.h"
#include "engine/voice/ModMatrix.h"
#include "engine/ModSource.h"
#include "engine/dsp/Rng.h"
#include "engine/voice/Voice.h"
#include "engine/fx/Effects.h"
#include "engine/wavetable/WavetableBank.h"
#include "params/ParamSpec.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tvl
{

/** Most notes the held-note stack keeps, and most notes one key's chord starts. */
inline constexpr int kMaxStackNotes = 8;

/** Value of "voice_mode". */
enum class VoiceMode : int
{
    poly = 0,
    mono = 1,
    legato = 2
};

/**
    The whole synthesizer behind one plain interface: parameter values, notes and controller
    values go in, stereo blocks come out.

    Work runs in control steps of kRenderStep samples (the arpeggiator, each sounding voice, the
    global LFOs), then through the effects rack in blocks of kFxBlock samples under the global
    modulation of the effect parameters, then through the master gain with a 5 ms smoothing. One engine is driven from the audio thread; `setUserTable`,
    `setLfoTable` and `tableFor` may also be called from the message thread while it renders.
    `prepare` must come before the first `render`; until then `render` outputs silence. The
    voices and the arpeggiator see the engine only through the contexts it builds for them.
*/
class Engine final : private ArpVoices
{
public:
    /** Builds the engine, the shared built-in bank (first engine only) and every static table
        the audio thread reaches. Message thread; allocates. */
    Engine();

    /** Stores the rate, silences every voice and readies voices and effects; note stack and chord
        memory stay. Message thread, or the audio thread's prepare step; allocates. */
    void prepare (double newSampleRate);

    /** One parameter's plain value by parameter index; an index outside the table or a
        non-finite value is ignored. Audio thread. */
    void setParam (int index, float plain) noexcept;

    /** The plain value of a parameter. Any thread (relaxed read). */
    float param (int index) const noexcept { return paramValues[(size_t) index].load (std::memory_order_relaxed); }

    /** A key goes down, velocity 0..1: chord expansion, then the voices, or the arpeggiator's
        held list while it is on. Audio thread. */
    void noteOn (int note, float velocity) noexcept;

    /** A key goes up: releases the notes its note-on started. Audio thread. */
    void noteOff (int note) noexcept;

    /** Releases every voice and forgets the held notes, the arpeggiator's notes and the chord
        memory. Audio thread. */
    void allNotesOff() noexcept;

    /** Overwrites n >= 0 samples of both buffers, which must be different, with the output.
        Audio thread. */
    void render (float* left, float* right, int n) noexcept;

    /** The number of voices whose amplitude envelope is not idle. Audio thread. */
    int activeVoices() const noexcept;

    /** Writes kNumParams modulation offsets: the newest sounding voice's (0 without one), with
        the effect parameters' replaced by the global offsets of the last effect block.
        Audio thread. */
    void captureModulation (float* out) const noexcept;

    /** The table oscillator osc (0..2) reads: its user table when chosen and present, else the
        built-in table of its choice (0 for an empty user slot). Audio or message thread; the
        table stays valid while current or retired. */
    const Wavetable* tableFor (int osc) const noexcept;

    /** Replaces oscillator slot's (0..2) user table; the old one is retired and released only
        once no render can still read it. Message thread; allocates. */
    void setUserTable (int slot, std::shared_ptr<const Wavetable> table);

    /** Makes oscillator slot (0..2) play table without owning it, so that a whole sound can switch
        between two renders; the caller keeps it alive until it hands it over with setUserTable.
        Audio thread, between renders; never frees a table. */
    void lendUserTable (int slot, const Wavetable* table) noexcept;

    /** Releases every retired user table that no render can still read. setUserTable calls it;
        the owner also calls it from time to time, so that the last replaced table does not wait
        for another replacement. Message thread; frees memory. */
    void releaseRetiredTables();

    /** Replaces the drawn shape of LFO lfo (0..7) by kLfoTableSize values. May wait (yielding)
        for the render that was running at this LFO's previous switch. Message thread. */
    void setLfoTable (int lfo, const float* values);

    /** True for the sources that exist once for the whole engine: the LFOs, mod wheel,
        aftertouch and macros. Any thread. */
    static bool isGlobalSource (ModSource source) noexcept;

    /** Sets the pitch bend, -1..1. Audio thread, between renders. */
    void setPitchBend (float newBend) noexcept { pitchBend = newBend; }

    /** Sets the mod wheel, 0..1. Audio thread, between renders. */
    void setModWheel (float newWheel) noexcept { modWheel = newWheel; }

    /** Sets the channel pressure, 0..1. Audio thread, between renders. */
    void setChannelPressure (float newPressure) noexcept { channelPressure = newPressure; }

    /** Sets the host transport: running or not, and the quarter-note beat at the next render's
        start. Audio thread, between renders. */
    void setTransport (bool newPlaying, double newBeatPosition) noexcept
    {
        playing = newPlaying;
        beatPosition = newBeatPosition;
    }

    /** Publishes the rack's processing order whole when it is a permutation of 0..11 and returns
        true; otherwise keeps the order and returns false. Message thread: the processor's order
        setter and its state reader only. */
    bool setFxOrder (const FxOrder& newOrder) noexcept { return rack.setOrder (newOrder); }

    /** The pitch bend, -1..1. Audio thread. */
    float getPitchBend() const noexcept { return pitchBend; }

    /** The mod wheel, 0..1. Audio thread. */
    float getModWheel() const noexcept { return modWheel; }

    /** The channel pressure, 0..1. Audio thread. */
    float getChannelPressure() const noexcept { return channelPressure; }

    /** True while the host transport runs. Audio thread. */
    bool isPlaying() const noexcept { return playing; }

    /** Quarter-note beats at the next render's start. Audio thread. */
    double getBeatPosition() const noexcept { return beatPosition; }

    /** Phase 0..1 of global LFO lfo (0..7). Audio thread. */
    float getLfoPhase (int lfo) const noexcept { return lfoPhases[(size_t) lfo]; }

    /** Sample-and-hold value of global LFO lfo (0..7). Audio thread. */
    float getLfoRandom (int lfo) const noexcept { return lfoRandoms[(size_t) lfo]; }

    /** Started, unreleased notes (at most kMaxStackNotes). Audio thread. */
    int getNumHeldNotes() const noexcept { return noteStackCount; }

    /** Held note i (0 the newest). Audio thread. */
    int getHeldNote (int i) const noexcept { return noteStack[(size_t) i]; }

    /** The notes key (0..127) started, through its chord. Audio thread. */
    std::span<const int> getChordNotes (int key) const noexcept
    {
        return { chordNotes[(size_t) key].data(), (size_t) chordNoteCounts[(size_t) key] };
    }

    /** The note voiceOn started last; -1 before any. Audio thread. */
    int getLastNote() const noexcept { return lastNote; }

    /** Voices started so far; a started voice's age. Audio thread. */
    std::uint64_t getNumVoiceStarts() const noexcept { return noteCounter; }

    /** The voices, read-only. Audio thread. */
    const std::array<Voice, kNumVoices>& getVoices() const noexcept { return voices; }

    /** The arpeggiator's held notes, sequence and clock, read-only. Audio thread. */
    const Arpeggiator& getArpeggiator() const noexcept { return arp; }

    /** Parameter index's value normalised 0..1, as modulation reads it. Audio thread. */
    float getNormValue (int index) const noexcept { return normValues[(size_t) index]; }

    /** The current linear output gain. Audio thread. */
    float getMasterGain() const noexcept { return masterGain; }

    /** The built-in tables, shared by every engine. Any thread. */
    const WavetableBank& getBank() const noexcept { return *bank; }

    /** The user table of oscillator slot (0..2); empty when none. Message thread. */
    std::shared_ptr<const Wavetable> getUserTable (int slot) const { return userTableRefs[(size_t) slot]; }

    /** The user table oscillator slot (0..2) plays, lent or owned; nullptr when none. Any thread. */
    const Wavetable* getPlayingUserTable (int slot) const noexcept { return userTablePtrs[(size_t) slot].load (std::memory_order_seq_cst); }

    /** Replaced user tables not yet released. Message thread. */
    int getNumRetiredTables() const noexcept { return (int) retiredTables.size(); }

    const Effects& effects { rack };             ///< the rack, read-only: its order and fracture display
    ParamValues paramValues;                     ///< plain value per parameter index
    float bpm = 120.0f;                          ///< written by the processor before each block
    std::array<LfoTable, kNumLfos> lfoTables;    ///< drawn LFO shapes; written through setLfoTable

private:
    /** A user table replaced while a render may still have been reading it. */
    struct RetiredTable
    {
        std::shared_ptr<const Wavetable> table;
        std::uint64_t renderCountAtRetire = 0;   // the render counter when it was replaced
    };

    // One sounding note on or off through the voice mode's allocation, for the keys and the
    // arpeggiator; mono and legato fall back to the newest held note on voiceOff.
    void voiceOn (int note, float velocity) noexcept override;
    void voiceOff (int note) noexcept override;

    // What the voices and the arpeggiator read now; the tables as a render sees them.
    VoiceContext voiceContext() noexcept;
    ArpContext arpContext() noexcept;

    void pushNoteStack (int note) noexcept;
    bool removeFromNoteStack (int note) noexcept;
    int chooseVoice (int note) const noexcept;
    int expandChord (int note, int* out) const noexcept;
    void releaseChordNote (int note) noexcept;
    void releaseEveryVoice() noexcept;
    void updateArpeggiatorSwitch (bool arpOn) noexcept;
    void updateFxModulation() noexcept;
    void advanceGlobalLfos (int n, double stepEndBeat) noexcept;
    void renderVoices (float* left, float* right, int n) noexcept;
    void renderEffects (float* left, float* right, int n, double beatStart) noexcept;
    void applyMasterGain (float* left, float* right, int n) noexcept;
    bool renderHasEndedSince (std::uint64_t renderCount) const noexcept;

    // settings
    bool prepared = false;
    double sampleRate = 48000.0;

    // state
    Effects rack;                                 // the effects rack; `effects` is its read-only face
    std::shared_ptr<const WavetableBank> bank;    // the built-in tables, shared by every engine
    std::array<Voice, kNumVoices> voices;
    std::array<float, kNumParams> normValues {};  // the parameter values normalised, for modulation
    Rng rng;                                      // every random draw of the engine, in order
    float pitchBend = 0.0f;                       // -1..1
    float modWheel = 0.0f;                        // 0..1
    float channelPressure = 0.0f;                 // 0..1
    bool playing = false;                         // host transport running
    double beatPosition = 0.0;                    // quarter-note beats at the next render's start
    std::array<float, kNumLfos> lfoPhases {};     // phase 0..1 of each global LFO
    std::array<float, kNumLfos> lfoRandoms {};    // sample-and-hold value of each global LFO
    std::array<float, kNumFxFields> fxModOffsets {};  // global offset per effect field in the last effect block
    float masterGain = 0.0f;                      // the current linear output gain
    std::uint64_t noteCounter = 0;                // counts voice starts; a started voice's age
    std::array<int, kMaxStackNotes> noteStack {}; // started, unreleased notes, newest first
    int noteStackCount = 0;
    int lastNote = -1;                            // the note voiceOn started last; -1 before any
    std::array<std::array<int, kMaxStackNotes>, 128> chordNotes {};  // the notes each key started
    std::array<int, 128> chordNoteCounts {};
    Arpeggiator arp;                              // held notes, sequence and clock of the arpeggiator
    std::array<std::atomic<const Wavetable*>, kNumOscs> userTablePtrs {};  // read by the audio thread
    std::array<std::shared_ptr<const Wavetable>, kNumOscs> userTableRefs;  // their owners
    std::vector<RetiredTable> retiredTables;      // replaced user tables a render may still read; message thread
    VoiceStepSettings stepSettings;                // what the voices of the current step read alike
    std::array<float, kNumFxFields> fxValues {};   // the effective effect values of the current effect block

    /** Incremented at the start and at the end of every render, so an odd value means a render
        is running. Written by the audio thread, read by the message thread. */
    std::atomic<std::uint64_t> renderCounter { 0 };

    /** Per LFO, the render counter at its table's last switch. Message thread. */
    std::array<std::uint64_t, kNumLfos> lfoSwitchCounts {};
};

} // namespace tvl
