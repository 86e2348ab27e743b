#pragma once

#include "engine/dsp/Rng.h"
#include "engine/voice/ModMatrix.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace tvl
{

/** The voices an arpeggiator plays: the engine's note allocation, as for played notes. */
class ArpVoices
{
public:
    /** Starts one sounding note through the voice mode's allocation. Audio thread. */
    virtual void voiceOn (int note, float velocity) noexcept = 0;

    /** Ends one sounding note. Audio thread. */
    virtual void voiceOff (int note) noexcept = 0;

protected:
    ~ArpVoices() = default;
};

/** What the arpeggiator reads and drives: the parameters, the random generator and the voices. */
struct ArpContext
{
    /** The plain value of a parameter (relaxed read). Audio thread. */
    float param (int index) const noexcept { return paramValues[(size_t) index].load (std::memory_order_relaxed); }

    const ParamValues& paramValues;   ///< plain value per parameter index
    Rng& rng;                         ///< the engine's random draws, in order
    ArpVoices& voices;                ///< where steps start and end their notes
};

/** Value of "arp_mode". */
enum class ArpMode : int
{
    up = 0,
    down = 1,
    updown = 2,
    random = 3,
    order = 4,   ///< as the keys went down
    chord = 5
};

/** Most distinct notes the arpeggiator holds; further keys are counted but not added. */
inline constexpr int kMaxArpHeld = 32;

/** Most entries of a sequence: every held note in four octaves. */
inline constexpr int kMaxArpSequence = 128;

/** Most notes one step sounds (a chord step). */
inline constexpr int kMaxArpSounding = 8;

/**
    The engine's arpeggiator. While "arp_on" is set, the keys (after chord expansion) are
    collected here instead of starting voices, and the render loop asks it once per control step
    to play the grid steps that fall into that step. A step starts its note, or in chord mode its
    chord, through the context's `voiceOn` and ends it after the gate time through `voiceOff`, so
    voice mode, glide and the note stack behave as for played notes.

    The grid runs on the host's beats while the transport plays and on `freeBeat` otherwise. A
    step plays at the start of the control step that contains its beat, so the timing resolution
    is kRenderStep samples. Fixed storage only: nothing here allocates.
*/
class Arpeggiator
{
public:
    /** Key intake of one chord note while the arpeggiator is on. Audio thread. */
    void noteOn (const ArpContext& context, int note, float velocity) noexcept;

    /** One chord note of a released key while the arpeggiator is on. Audio thread. */
    void noteOff (const ArpContext& context, int note) noexcept;

    /** Ends the sounding step if its gate ends before beatTo, then plays the grid steps whose
        beat lies in [beatFrom, beatTo). Audio thread. */
    void process (const ArpContext& context, double beatFrom, double beatTo) noexcept;

    /** Rebuilds `sequence` from the held list with the current mode and octaves. Audio thread. */
    void buildSequence (const ArpContext& context) noexcept;

    /** Ends the sounding step through the context's `voiceOff`. Audio thread. */
    void releaseSounding (const ArpContext& context) noexcept;

    /** Ends the sounding step and forgets the held notes, key counts, sequence and latch restart.
        Audio thread. */
    void clear (const ArpContext& context) noexcept;

    /** For latch off: drops the held notes whose keys are all up (ending the sounding step when
        none remain) and disarms the latch restart. Audio thread. */
    void dropReleasedKeys (const ArpContext& context) noexcept;

    std::array<int, kMaxArpHeld> held {};          ///< held notes in order of arrival
    std::array<float, kMaxArpHeld> velocities {};  ///< their velocities
    int heldCount = 0;
    int keysDown = 0;                              ///< chord notes down, counted at intake, never below 0
    std::array<int, 128> downCounts {};            ///< per note, the keys down whose chord holds it
    std::array<int, kMaxArpSequence> sequence {};
    int length = 0;                                ///< entries of `sequence`; 0 plays nothing
    int stepIndex = -1;                            ///< sequence position of the last step (chord mode: its octave)
    std::array<int, kMaxArpSounding> sounding {};  ///< the notes of the step that sounds now
    int soundingCount = 0;
    double noteOffBeat = -1.0;                     ///< the beat at which the sounding step ends; -1 when none
    double freeBeat = 0.0;                         ///< own beat clock, used while the transport stops
    std::int64_t lastStep = -1;                    ///< grid index of the last played step, so none plays twice
    bool wasOn = false;                            ///< "arp_on" as the last render saw it
    bool latchRestart = false;                     ///< the last key went up under latch; the next key replaces the notes

private:
    void playStep (const ArpContext& context, std::int64_t index, double stepBeat, double stepBeats) noexcept;
    void restartPhrase() noexcept;

    // what `sequence` was built with, so a change of either rebuilds it before the next step
    int builtMode = 0;
    int builtOctaves = 1;
};

} // namespace tvl
