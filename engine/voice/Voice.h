#pragma once

#include "engine/EngineConstants.h"
#include "engine/LfoTable.h"
#include "engine/dsp/Rng.h"
#include "engine/voice/Envelope.h"
#include "engine/voice/Filter.h"
#include "engine/voice/Lfo.h"
#include "engine/voice/ModMatrix.h"
#include "engine/ModSource.h"
#include "engine/voice/NoiseOsc.h"
#include "engine/voice/SubOsc.h"
#include "engine/voice/WavetableOsc.h"
#include "params/ParamSpec.h"

#include <array>
#include <cstdint>
#include <limits>

namespace tvl
{

/**
    What a voice reads from its engine: the parameters, the controllers, the global LFOs' phases,
    the oscillators' tables and the engine's random generator. The engine builds one for each
    voice start and each control step; the voice holds none between calls.
*/
struct VoiceContext
{
    /** The plain value of a parameter (relaxed read). Audio thread. */
    float param (int index) const noexcept { return paramValues[(size_t) index].load (std::memory_order_relaxed); }

    const ParamValues& paramValues;                    ///< plain value per parameter index
    const std::array<float, kNumParams>& normValues;   ///< the same values normalised, for modulation
    const std::array<LfoTable, kNumLfos>& lfoTables;   ///< drawn LFO shapes
    const std::array<float, kNumLfos>& lfoPhases;      ///< phase 0..1 of each global LFO
    Rng& rng;                                          ///< the engine's random draws, in order
    std::array<const Wavetable*, kNumOscs> tables {};  ///< the table each oscillator reads
    double sampleRate = 48000.0;                       ///< Hz
    float bpm = 120.0f;                                ///< tempo, for synced LFOs
    float pitchBend = 0.0f;                            ///< -1..1
    float modWheel = 0.0f;                             ///< 0..1
    float channelPressure = 0.0f;                      ///< 0..1
};

/**
    What every voice reads alike in one control step: the matrix slots, the envelope and LFO
    settings, the glide and the pitch bend. The engine gathers it once per step for all its
    voices; a voice rendered on its own gathers it for itself, with the same result.
*/
struct VoiceStepSettings
{
    /** Reads the settings of a step of n samples from the context. Audio thread. */
    void gather (const VoiceContext& context, int n) noexcept;

    float sampleRate = 48000.0f;
    ModRoutes modRoutes;
    std::array<EnvelopeSettings, kNumEnvs> envs {};
    std::array<LfoSettings, kNumLfos> lfos {};
    std::array<const Wavetable*, kNumOscs> tables {};   ///< the table each oscillator reads
    bool gliding = false;           ///< the glide time is long enough to act
    float glideShare = 0.0f;        ///< share of the way to the note the pitch covers in the step
    float bendSemitones = 0.0f;     ///< pitch bend times bend range
};

/**
    One sounding note: three wavetable oscillators, a sub oscillator and a noise source routed
    into two filters (serial or parallel) or past them, four envelopes, eight LFOs and a 32-slot
    modulation matrix evaluated for this voice alone.

    The voice keeps no copy of the parameters: it reads the engine's values, controllers,
    random generator, global LFO phases and tables through the context it is given. It is
    active exactly while its amplitude envelope (`envs[0]`) is not idle.
*/
class Voice
{
public:
    /** Sizes both filters' comb lines for the rate and clears the filter memories.
        Message thread, or the audio thread's prepare step; allocates. */
    void prepare (float sampleRate);

    /** Starts or restarts the voice; a negative glideFrom means no glide. Envelopes rise from
        where they stand; the filters are cleared only when the voice was idle. Audio thread. */
    void start (const VoiceContext& context, int newNote, float newVelocity, std::uint64_t newAge, float glideFrom) noexcept;

    /** Renders one control step of n samples (1..kRenderStep) and adds it into left and right.
        The same as gathering the step's settings, renderSources, then for each filter
        prepareFilter with its processBlock and, after filter 1, mergeSerial, then finish.
        Audio thread. */
    void render (const VoiceContext& context, float* left, float* right, int n) noexcept;

    /** First part of a step: modulation, LFOs, glide and the sources, mixed into the buses.
        settings are the step's, gathered for n samples. Audio thread. */
    void renderSources (const VoiceContext& context, const VoiceStepSettings& settings, int n) noexcept;

    /** Designs filter 0 or 1 for the step and gives its mix; false when the filter is off and its
        bus passes unfiltered. Audio thread. */
    bool prepareFilter (const VoiceContext& context, int filter, float& mix) noexcept;

    /** Under serial routing, adds the filter 1 bus into the filter 2 bus. Audio thread. */
    void mergeSerial (int n) noexcept;

    /** Last part of a step: ticks the envelopes and adds the buses, times the amplitude envelope
        and velocity, into left and right. Audio thread. */
    void finish (float* left, float* right, int n) noexcept;

    /** The step's bus into filter 0 or 1, left or right channel (0, 1). */
    float* busFor (int filter, int channel) noexcept;

    /** Lets go of the key: gate off, every envelope that is not idle enters its release. Audio thread. */
    void release() noexcept;

    /** True while the amplitude envelope is not idle. */
    bool isActive() const noexcept { return envs[0].stage != EnvStage::idle; }

    int note = 60;                         ///< the MIDI note played
    float pitch = 60.0f;                   ///< the gliding pitch in semitones on the MIDI note scale
    float velocity = 1.0f;                 ///< 0..1
    float noteRandom = 0.0f;               ///< 0..1, drawn at each start
    bool gate = false;                     ///< the key is held
    std::uint64_t age = 0;                 ///< the engine's note counter at the last start
    std::array<Envelope, kNumEnvs> envs;   ///< envelopes 1 to 4; envs[0] is the amplitude
    std::array<Lfo, kNumLfos> lfos;        ///< the voice's own LFOs 1 to 8
    std::array<WavetableOsc, kNumOscs> oscs;  ///< oscillators A, B, C
    SubOsc sub;
    NoiseOsc noise;
    std::array<Filter, kNumFilters> filters;  ///< filter 1 and filter 2

    /** This voice's summed modulation offset per parameter index, normalised units. */
    std::array<float, kNumParams> modOffsets {};

    /** The parameter indices the last matrix pass wrote, so the next pass clears only those. */
    std::array<int, kNumModSlots> modTouched {};
    int modTouchedCount = 0;

    /** Mono outputs of A, B, C, the sub and the noise in the previous step: the modulators of
        warps whose source is rendered later (or is the oscillator itself). */
    std::array<std::array<float, kRenderStep>, 5> lastOutputs {};

private:
    /** 2^x, recomputed only when x changes: pitches and key tracking mostly stand still. */
    struct CachedExp2
    {
        float operator() (float x) noexcept;

        float exponent = std::numeric_limits<float>::quiet_NaN();
        float value = 1.0f;
    };

    /** Three stereo buses of one step: into filter 1, into filter 2 and past both filters. */
    struct Buses
    {
        std::array<float, kRenderStep> f1L {}, f1R {}, f2L {}, f2R {}, directL {}, directR {};
    };

    // scratch of the step in flight, between renderSources and finish
    Buses buses;
    int routing = 0;

    // derived values kept between steps
    CachedExp2 baseRatio, subRatio;                      // of the oscillators' and the sub's pitch
    std::array<CachedExp2, kNumFilters> keytrackRatios;  // of each filter's key tracking

    using MonoOutputs = std::array<std::array<float, kRenderStep>, 5>;

    float effective (const VoiceContext& context, int index) const noexcept;
    void fillSources (const VoiceContext& context, std::uint32_t wanted, float* sources) noexcept;
    void configureEnvelopes (const VoiceStepSettings& settings) noexcept;
    void renderOscillator (const VoiceContext& context, const VoiceStepSettings& settings, int osc, float baseHz,
                           MonoOutputs& monos, int n) noexcept;

    static void route (int destination, int routing, const float* srcL, const float* srcR, Buses& buses, int n) noexcept;
};

} // namespace tvl
