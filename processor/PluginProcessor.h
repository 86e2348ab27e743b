#pragma once

#include "engine/Engine.h"
#include "engine/wavetable/WavetableData.h"
#include "params/FxRegistry.h"
#include "params/ParamSpec.h"
#include "processor/EditorFeed.h"
#include "processor/LfoPoint.h"
#include "processor/PresetInfo.h"
#include "processor/RetiredTableRelease.h"
#include "processor/SoundHandOver.h"
#include "processor/SwitchFade.h"
#include "processor/library/PresetLibrary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

/**
    The synthesizer's audio processor: the parameter tree built from the parameter table, the
    engine, the current preset's header, the A/B compare slots, the drawn LFO shapes, the user
    wavetables and the effect order.

    Everything except `processBlock` runs on the message thread. The audio thread reads the
    parameters through `rawParams` and sees shapes, tables and the effect order only through the
    engine's own published copies. The editor changes the sound through the parameter tree and
    the operations below, which keep the processor's state consistent, and reads what the audio
    thread publishes through `feed`.
*/
class TonvaleProcessor : public juce::AudioProcessor
{
public:
    /** The header of a preset. */
    using PresetInfo = ::PresetInfo;

    /** One point of a drawn LFO shape. */
    using LfoPoint = ::LfoPoint;

    /** Builds the tree, the engine and the default shapes, and warms every static table the
        audio thread can reach. Message thread; allocates. */
    TonvaleProcessor();

    /** Pushes every parameter value (or a loaded sound still waiting) into the engine, then
        prepares it for sampleRate, and sizes the scratch channel of one-channel blocks and the
        block's MIDI buffers. Called by the processor player, never during processBlock;
        allocates. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    /** Accepts any layout whose main output is stereo; input buses are not examined. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Copies the parameter values into the engine, adds the audition and on-screen keyboard
        notes to the incoming ones (copying the values again after on-screen notes, so that a key
        pressed just after a parameter change meets the new value), renders the block with every
        event at its own sample, then publishes the values the editor polls and feeds the
        scope. While a load is under way the old sound fades out and the block holds silence
        until the loaded sound can be taken whole; it then fades in. midi is read, and loses its
        long system-exclusive events, but never grows. Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The MIDI events the last block played: the incoming ones it kept, then the audition's
        and the on-screen keyboard's. Audio thread, or between blocks. */
    const juce::MidiBuffer& blockEvents() const noexcept { return blockMidi; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    double getTailLengthSeconds() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** Replaces the block's content by stateAsJson() as UTF-8 bytes without a terminating zero.
        Message thread. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Reads the bytes (up to the first zero) as UTF-8 and loads them with loadStateJson; a
        loaded sound starts a new undo history, with nothing to undo. No data or a size of 0 or
        less does nothing. Message thread. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Whether the last setStateInformation kept the sound because it was given no state: no
        data, or a document loadStateJson refused. Message thread. */
    bool lastRestoreRefused() const noexcept { return restoreRefused; }

    /** The state document of the current sound, on one line: every parameter away from its
        default, the user tables, the drawn LFO shapes, the effect order and the preset header.
        Message thread; allocates. */
    juce::String stateAsJson() const;

    /** Makes a state or preset document the current sound; whatever it leaves out or gets wrong
        takes its default. The tree, tables, shapes and order change at once here; the engine
        takes the whole sound at the start of a later block (or prepare). Returns false and
        changes nothing when its "format" is neither "tonvale-state" nor "tonvale-preset". Sends
        presetChanged. Message thread; allocates. */
    bool loadStateJson (const juce::String& json);

    /** A copy of the current preset's header, taken under presetLock. Message thread. */
    PresetInfo presetInfo() const;

    /** Loads library entry index as one undo step named "Load preset" and makes it the current
        entry when the state reader takes it; an index outside the library does nothing.
        Message thread. */
    void loadPreset (int index);

    /** Loads a generated preset document as one undo step named "Generate"; afterwards no library
        entry is current. Returns what loadStateJson returned. Message thread. */
    bool loadGeneratedPreset (const juce::String& json);

    /** Makes a user preset just written to the user folder the current one: rescans the library,
        takes name, genre and category into the header (the macro names stay), makes the first
        entry of that name and genre current (none when the scan did not find it) and announces
        it on presetChanged. Message thread; reads the user folder. */
    void makeSavedPresetCurrent (const juce::String& name, const juce::String& genre, const juce::String& category);

    /** Marks the library entry a favourite, or unmarks it when it is one, then saves the marks;
        they stay in memory whatever the save gives. Message thread; blocks on I/O. */
    MarksSave toggleFavourite (const PresetEntry& entry);

    /** Gives the library entry stars (1 to 5), or clears its rating for 0, then saves the marks;
        they stay in memory whatever the save gives. Message thread; blocks on I/O. */
    MarksSave setRating (const PresetEntry& entry, int stars);

    /** Makes compare slot slot (0 A, 1 B) the current sound: the current state goes into the
        active slot, a slot never used before takes a copy of it, and the slot's state is loaded
        as one undo step named "A/B". The active slot changes even when the reader refuses the
        text. Selecting the active slot does nothing. Message thread. */
    void selectAbSlot (int slot);

    /** Stores the current state in the compare slot that is not active; nothing is loaded.
        Message thread. */
    void copyToOtherAbSlot();

    /** Makes the first 30 seconds of an audio file, mixed to mono, into oscillator slot's (0..2)
        user table through setUserTable. On failure returns false, leaves the table and sets
        message to a text for the user. Message thread; blocks while it decodes and analyses. */
    bool importWavetable (int slot, const juce::File& file, juce::String& message);

    /** Stores LFO lfo's (0..7) shape, sorted and pinned to x 0 and 1 (the default triangle for
        fewer than two usable points; points with a non-finite field are dropped), and hands its
        sampled table to the engine. Message thread; may wait for a running block to end. */
    void setLfoPoints (int lfo, std::vector<LfoPoint> points);

    /** Stores user table slot (0..2), hands its band-limited build to the engine and, when it has
        frames, selects it on its oscillator through the tree; the flag is not read. A table with a
        frame that is not 2048 samples within +-1e6 is refused and changes nothing. Message
        thread; allocates. */
    void setUserTable (int slot, tvl::WavetableData table, bool = false);

    /** Stores order as fxOrder and publishes it whole to the engine's rack; an order that is not
        a permutation of 0..11 changes neither. Message thread. */
    void setFxOrder (const int order[tvl::kNumFxModules]);

    /** Announces a loaded state or preset, or a saved preset. */
    juce::ChangeBroadcaster presetChanged;

    /** Announces a new user table or effect order; nothing listens yet. */
    juce::ChangeBroadcaster structureChanged;

    /** Records every parameter change made through the tree. Message thread. */
    juce::UndoManager undoManager { 30000, 30 };

    /** The 331 parameters in table order; the editor binds its controls here. */
    juce::AudioProcessorValueTreeState apvts;

private:
    // Declared here so that it is built before the library below; only the processor drives it.
    tvl::Engine synthEngine;

    // Reads the engine, so it is built after it.
    EditorFeed editorFeed { synthEngine };

public:
    /** The synthesizer, read-only outside the processor: notes, values and blocks reach it only
        through the processor, and the editor reads it through the feed. */
    const tvl::Engine& engine = synthEngine;

    /** The editor's feed: what the audio thread publishes after every block, and the engine's
        tables and fracture display. The editor reads it; only the processor writes. */
    EditorFeed& feed() noexcept { return editorFeed; }

    /** The feed, for a reader that holds the processor as const. */
    const EditorFeed& feed() const noexcept { return editorFeed; }

private:
    // Constructed after the engine, so its scan runs once the engine exists.
    PresetLibrary presetLibrary;

public:
    /** Every preset the user can load, with the user's favourites and ratings, read-only outside
        the processor: marks change only through toggleFavourite and setRating. Message thread. */
    const PresetLibrary& library = presetLibrary;

    // Read-only views of what only the processor writes (through its operations above and the
    // state reader).

    /** Library position of the loaded preset; -1 when the sound is no library entry. Message
        thread. */
    const int& currentPresetIndex = currentPresetIndexStore;

    /** The A and B state documents of the editor's compare; empty until first used. Message
        thread. */
    const juce::String (&abSlots)[2] = abSlotStore;

    /** The active compare slot: 0 = A, 1 = B. Message thread. */
    const int& abActive = abActiveStore;

    /** Drawn shapes of LFOs 1 to 8, each sorted with its ends at x 0 and 1. Message thread. */
    const std::array<std::vector<LfoPoint>, tvl::kNumLfos>& lfoPoints = lfoPointStore;

    /** User wavetables of oscillators A, B, C. Message thread. */
    const std::array<tvl::WavetableData, tvl::kNumOscs>& userTables = userTableStore;

    /** The effect modules (tvl::FxModule numbers) in rack order, always a permutation.
        Message thread. */
    const int (&fxOrder)[tvl::kNumFxModules] = fxOrderStore;

    /** One note event of an audition phrase. */
    struct PreviewEvent
    {
        juce::int64 sample = 0;   ///< time in samples from the phrase's start
        juce::int32 note = 0;     ///< MIDI note number
        bool on = false;          ///< a note-on, else a note-off
    };

    /** Most events one posted phrase keeps; a longer phrase loses its latest events. */
    static constexpr int kMaxPreviewEvents = 32;

    /** Posts the audition phrase of category, timed at the current sample rate (48 kHz before
        there is one); the next block that takes it first ends the notes of the previous phrase.
        Message thread; allocates, and spins while the audio thread holds previewLock. */
    void previewPhrase (const juce::String& category);

    /** Posts an empty phrase, which ends the audition notes still sounding. Message thread;
        spins while the audio thread holds previewLock. */
    void stopPreview();

    /** The on-screen keyboard's keys, merged into every block's MIDI under its own lock. Its
        listeners are called on the audio thread and must never touch a component. */
    juce::MidiKeyboardState keyboardState;

private:
    friend struct AuditionTestAccess;
    friend struct ProcessorTestAccess;

    /** The loaded preset's header; guarded by presetLock. */
    PresetInfo currentPreset { "Init", {}, {}, juce::StringArray ("", "", "", "") };

    /** Guards currentPreset; never taken on the audio thread. */
    juce::CriticalSection presetLock;

    /** What lastRestoreRefused reports. Message thread. */
    bool restoreRefused = false;

    // The storage behind lfoPoints, userTables, fxOrder, currentPresetIndex, abSlots and
    // abActive. Message thread.
    std::array<std::vector<LfoPoint>, tvl::kNumLfos> lfoPointStore;
    std::array<tvl::WavetableData, tvl::kNumOscs> userTableStore;
    int fxOrderStore[tvl::kNumFxModules] {};
    int currentPresetIndexStore = -1;
    juce::String abSlotStore[2];
    int abActiveStore = 0;

    /** Each parameter's atomic plain value, by parameter index. Read by the audio thread. */
    std::vector<std::atomic<float>*> rawParams;

    /** Each parameter object, by parameter index. Message thread. */
    std::vector<juce::RangedAudioParameter*> params;

    /** The posted phrase. Written by the message thread, copied by the audio thread, both under
        previewLock. */
    std::array<PreviewEvent, kMaxPreviewEvents> previewQueue {};

    /** Events in previewQueue; 0 posts a stop. Guarded by previewLock. */
    int previewQueueCount = 0;

    /** A posted phrase or stop waits: set by the message thread, cleared by the audio thread,
        both under previewLock. The audio thread reads it first, so an idle block never touches
        the lock. */
    std::atomic<bool> previewPending { false };

    /** Guards the posted phrase: the message thread enters it, the audio thread only tries it. */
    juce::SpinLock previewLock;

    /** Carries every load to the audio thread whole. */
    SoundHandOver soundHandOver;

    // The phrase being played, the audio thread's alone.
    std::array<PreviewEvent, kMaxPreviewEvents> previewPlaying {};
    int previewPlayingCount = 0;
    int previewNext = 0;                        // next event of previewPlaying to emit
    juce::int64 previewClock = 0;               // samples since the phrase began
    std::array<juce::uint8, 128> previewNoteOn {};  // 1 for each note the audition holds on

    // The audio thread's work areas.
    std::vector<float> rightScratch;            // right output of a one-channel block; sized in prepareToPlay
    juce::MidiBuffer shortMidi;                 // dropLongMidiEvents' work area; room made in prepareToPlay
    juce::MidiBuffer blockMidi;                 // the block's events, incoming and added; room made in prepareToPlay
    std::array<float, tvl::kNumParams> treeValues {};   // the tree's values as last copied
    SwitchFade switchFade;                      // the output's ramp around a loaded sound

    /** Feeds the engine this block's values: the tree's, or a loaded sound's once the old sound
        has faded out. Returns false for a block that must hold silence. Audio thread. */
    bool updateEngineSound() noexcept;

    /** Copies the tree into the engine unless a load overlaps the copy; returns whether it did.
        Audio thread, or the prepare step. */
    bool copyTreeToEngine() noexcept;

    /** Applies every event of blockMidi, rendering between them when render is true. Audio thread. */
    void playEvents (float* left, float* right, int numSamples, bool render) noexcept;

    /** Stores count events as the posted phrase and flags it. Message thread. */
    void postPreview (const PreviewEvent* events, int count);

    /** Takes a posted phrase over when mayTakePhrase and the lock is free, then adds this
        block's phrase events to midi and advances the phrase clock. Audio thread. */
    void playAudition (juce::MidiBuffer& midi, int numSamples, bool mayTakePhrase) noexcept;

    /** Tempo, beat and transport from the host, when it reports a position. Audio thread. */
    void readPlayHead() noexcept;

    /** Renders samples from..to-1; without a right channel the engine's right output goes to
        rightScratch. Audio thread. */
    void renderSegment (float* left, float* right, int from, int to) noexcept;

    /** Loads json with loadStateJson as one undo step named transactionName: parameter changes
        still pending join the step before, the load's own changes are all in this one. Returns
        what loadStateJson returned. Message thread. */
    bool loadStateAsUndoStep (const juce::String& transactionName, const juce::String& json);

    /** The first library entry of name and genre; -1 when there is none. Message thread. */
    int libraryPositionOf (const juce::String& name, const juce::String& genre) const;

    /** The triangle (0, -1), (0.5, 1), (1, -1) with straight segments. */
    static const std::vector<LfoPoint>& defaultLfoPoints();

    /** points without non-finite fields, sorted, with ends pinned to x 0 and 1; the default
        triangle when fewer than two remain. */
    static std::vector<LfoPoint> storedLfoPoints (std::vector<LfoPoint> points);

    /** The shape's value at x = i / kLfoTableSize for every i; points must be a stored list. */
    static std::array<float, tvl::kLfoTableSize> sampleLfoShape (const std::vector<LfoPoint>& points) noexcept;

    // Frees the user tables the engine has retired; declared after the engine, so it stops first.
    RetiredTableRelease retiredTableRelease { synthEngine };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvaleProcessor)
};
