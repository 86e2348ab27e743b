/*
 * Turns one held note into audio, one control step at a time. Settings shared by all voices are
 * gathered first; renderSources then applies the modulation matrix, moves the pitch and mixes the
 * sources into three stereo buses. The filters work on two of those buses in place, with
 * mergeSerial between them, and finish sums the result under the amplitude envelope. The buses,
 * the routing and the modulation offsets are members that carry data from one part of a step to
 * the next, so the parts must run in that order with the same n. Matrix sources are the values the
 * previous step left behind.
 */
#include "engine/voice/Voice.h"

#include "engine/dsp/LaneVector.h"
#include "params/Divisions.h"
#include "params/ParamBlocks.h"

#include <cmath>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{
    // Positions of the five mono outputs; also the warp sources they serve.
    constexpr int kSubOutput = 3, kNoiseOutput = 4;

    // Values of a source's route parameter and of "flt_routing".
    constexpr int kRouteF1 = 0, kRouteF2 = 1, kRouteBoth = 2, kRouteDirect = 3;
    constexpr int kParallel = 1;

    constexpr float kMinGlideSeconds = 0.0005f;

    // Reads the plain parameters without this voice's matrix offsets, so one gathered set fits all
    // voices.
    EnvelopeSettings envelopeSettings (const VoiceContext& context, int env) noexcept
    {
        EnvelopeSettings s;
        s.attack = context.param (envParam (env, EnvParam::attack));
        s.decay = context.param (envParam (env, EnvParam::decay));
        s.sustain = context.param (envParam (env, EnvParam::sustain));
        s.release = context.param (envParam (env, EnvParam::release));
        s.curve = context.param (envParam (env, EnvParam::curve));
        return s;
    }

    LfoSettings lfoSettings (const VoiceContext& context, int lfo, int n, float sampleRate) noexcept
    {
        LfoSettings s;
        s.shape = (LfoShape) (int) context.param (lfoParam (lfo, LfoParam::shape));
        const float rateHz = context.param (lfoParam (lfo, LfoParam::sync)) < 0.5f
                               ? context.param (lfoParam (lfo, LfoParam::rate))
                               : lfoSyncRateHz (context.bpm, lfoDivision ((int) context.param (lfoParam (lfo, LfoParam::div))));
        // Cycles covered by the whole step, not by one sample: 3 Hz over 16 samples at 48 kHz is
        // 0.001.
        s.phaseStep = rateHz * (float) n / sampleRate;
        s.table = s.shape == LfoShape::custom ? context.lfoTables[(size_t) lfo].current() : nullptr;
        s.oneShot = context.param (lfoParam (lfo, LfoParam::oneshot)) > 0.5f;
        return s;
    }

    // Clears one step's buffer with two vector stores. One memset over a whole block of these
    // buffers compiled to a string store, whose start-up cost measured over a third of the
    // voice's source step.
    void clearStep (std::array<float, kRenderStep>& buffer) noexcept
    {
        // Two stores must cover the buffer exactly. The whole step is cleared even when n is
        // shorter, so the tail holds zeros.
        static_assert (kRenderStep == 2 * kLanes);
        storeLanes (buffer.data(), Floats8 {});
        storeLanes (buffer.data() + kLanes, Floats8 {});
    }

    void copyStep (const std::array<float, kRenderStep>& from, std::array<float, kRenderStep>& to) noexcept
    {
        const Floats8 low = loadLanes (from.data());
        const Floats8 high = loadLanes (from.data() + kLanes);
        storeLanes (to.data(), low);
        storeLanes (to.data() + kLanes, high);
    }

    /** The output (0..4: A, B, C, sub, noise) that modulates a warp mode, or -1 for a mode without a source. */
    int warpSourceOf (WarpMode mode) noexcept
    {
        switch (mode)
        {
            case WarpMode::fm_a: case WarpMode::am_a: case WarpMode::rm_a: return 0;
            case WarpMode::fm_b: case WarpMode::am_b: case WarpMode::rm_b: return 1;
            case WarpMode::fm_c: case WarpMode::am_c: case WarpMode::rm_c: return 2;
            case WarpMode::fm_sub: case WarpMode::am_sub: case WarpMode::rm_sub: return kSubOutput;
            case WarpMode::fm_noise: return kNoiseOutput;
            default: return -1;
        }
    }
}

void Voice::prepare (float sampleRate)
{
    ProcessSpec spec;
    spec.sampleRate = sampleRate;
    // The filters are prepared for blocks of one control step, so processBlock must not be given
    // more samples than that.
    spec.maximumBlockSize = (std::uint32_t) kRenderStep;
    spec.numChannels = 2;

    for (auto& filter : filters)
        filter.prepare (spec);
}

void Voice::release() noexcept
{
    // The voice stays active and must still be rendered after this, until its amplitude envelope
    // reaches idle.
    gate = false;

    for (auto& env : envs)
        env.startRelease();
}

void VoiceStepSettings::gather (const VoiceContext& context, int n) noexcept
{
    // Set first, because the LFO steps and the glide share below are worked out from it.
    sampleRate = (float) context.sampleRate;
    gatherModRoutes (context.paramValues, modRoutes);

    for (int e = 0; e < kNumEnvs; ++e)
        envs[(size_t) e] = envelopeSettings (context, e);

    for (int j = 0; j < kNumLfos; ++j)
        lfos[(size_t) j] = lfoSettings (context, j, n, sampleRate);

    for (int k = 0; k < kNumOscs; ++k)
        tables[(size_t) k] = context.tables[(size_t) k];

    // The glide is exponential with time constant glide / 3, evaluated once per step.
    const float glide = context.param (globalParam (GlobalParam::glide));
    gliding = glide > kMinGlideSeconds;
    // After the full glide time exp(-3), about 5 %, of the distance is left. With a glide of 0.1 s
    // and 16 samples at 48 kHz the exponent is -0.01, so a step covers about 1 % of what remains.
    // The threshold above also keeps a zero glide time out of the division.
    glideShare = gliding ? 1.0f - std::exp (-3.0f * (float) n / (glide * sampleRate)) : 1.0f;
    bendSemitones = context.pitchBend * context.param (globalParam (GlobalParam::bend_range));
}

float Voice::CachedExp2::operator() (float x) noexcept
{
    // The stored exponent starts as NaN, which equals nothing, so the first call computes its
    // value whatever x is.
    if (! (x == exponent))
    {
        exponent = x;
        value = std::exp2 (x);
    }

    return value;
}

inline float Voice::effective (const VoiceContext& context, int index) const noexcept
{
    // Combines the parameter with the offset that the latest matrix pass left for this voice.
    // Reads through context.param alone, such as switches, routes and shapes, bypass modulation.
    return effectiveValue (index, context.param (index), context.normValues[(size_t) index], modOffsets[(size_t) index]);
}

void Voice::configureEnvelopes (const VoiceStepSettings& settings) noexcept
{
    for (int e = 0; e < kNumEnvs; ++e)
        envs[(size_t) e].configure (settings.envs[(size_t) e], settings.sampleRate);
}

void Voice::start (const VoiceContext& context, int newNote, float newVelocity, std::uint64_t newAge, float glideFrom) noexcept
{
    // Must be read before the envelopes are retriggered, since isActive looks at the stage of
    // envs[0] and decides below whether the filters are cleared.
    const bool wasActive = isActive();

    note = newNote;
    // Starting from 48 towards note 60, the pitch stands at 48 here and renderSources moves it on
    // with each step. When the glide time is too short to act, the first step jumps to the note.
    pitch = glideFrom >= 0.0f ? glideFrom : (float) newNote;
    velocity = newVelocity;
    age = newAge;
    gate = true;
    // The generator is shared by the whole engine and passes from here to the LFOs and then the
    // oscillators. Reordering these can change which random value each one receives.
    noteRandom = context.rng.uniform();

    for (int e = 0; e < kNumEnvs; ++e)
    {
        envs[(size_t) e].configure (envelopeSettings (context, e), (float) context.sampleRate);
        envs[(size_t) e].retrigger();
    }

    for (int j = 0; j < kNumLfos; ++j)
    {
        const bool retrig = context.param (lfoParam (j, LfoParam::retrig)) > 0.5f;
        // Without retrigger the LFO joins at the phase of the global LFO of the same index, so it
        // starts in line with it.
        lfos[(size_t) j].restart (retrig ? 0.0f : context.lfoPhases[(size_t) j], context.rng);
    }

    for (int k = 0; k < kNumOscs; ++k)
        oscs[(size_t) k].start (context.param (oscParam (k, OscParam::rand_phase)), context.rng);

    sub.phase = 0.0;

    // A voice restarted while it still sounds keeps its filter state, so it does not click.
    if (! wasActive)
        for (auto& filter : filters)
            filter.reset();
}

void Voice::fillSources (const VoiceContext& context, std::uint32_t wanted, float* sources) noexcept
{
    // The array is indexed by ModSource, and the envelope, LFO and macro entries must be
    // consecutive in that enum for the offsets below to land correctly.
    sources[(int) ModSource::none] = 0.0f;

    for (int e = 0; e < kNumEnvs; ++e)
        sources[(int) ModSource::env1 + e] = envs[(size_t) e].level;

    // An LFO no route read in the last step was not evaluated then; its state still stands
    // where that step left it.
    for (int j = 0; j < kNumLfos; ++j)
    {
        auto& lfo = lfos[(size_t) j];

        // Bit k of wanted stands for source k, so the third LFO (j = 2) tests bit lfo1 + 2.
        // Evaluating late here covers a route that was added since the last step.
        if (lfo.outputStale && ((wanted >> ((int) ModSource::lfo1 + j)) & 1u))
            lfo.evaluate (lfo.shape == LfoShape::custom ? context.lfoTables[(size_t) j].current() : nullptr);

        sources[(int) ModSource::lfo1 + j] = lfo.output;
    }

    sources[(int) ModSource::velocity] = velocity;
    // Centred on note 60 and scaled by five octaves: note 90 gives 0.5 and note 0 gives -1. It
    // follows the played note, not the gliding pitch.
    sources[(int) ModSource::note] = (float) (note - 60) / 60.0f;
    sources[(int) ModSource::modwheel] = context.modWheel;
    sources[(int) ModSource::aftertouch] = context.channelPressure;

    for (int m = 0; m < kNumMacros; ++m)
        sources[(int) ModSource::macro1 + m] = context.param (macroParam (m));

    sources[(int) ModSource::note_random] = noteRandom;
}

void Voice::route (int destination, int routing, const float* srcL, const float* srcR, Buses& buses, int n) noexcept
{
    // Each filter receives half, so two filters that pass their input unchanged add up to the
    // original level in finish.
    if (destination == kRouteBoth && routing == kParallel)
    {
        for (int t = 0; t < n; ++t)
        {
            buses.f1L[(size_t) t] += 0.5f * srcL[t];
            buses.f1R[(size_t) t] += 0.5f * srcR[t];
            buses.f2L[(size_t) t] += 0.5f * srcL[t];
            buses.f2R[(size_t) t] += 0.5f * srcR[t];
        }

        return;
    }

    // Filter 1 is the fallback. It also takes kRouteBoth under serial routing, where mergeSerial
    // carries the signal on to filter 2 at full level.
    float* busL = buses.f1L.data();
    float* busR = buses.f1R.data();

    if (destination == kRouteF2)
    {
        busL = buses.f2L.data();
        busR = buses.f2R.data();
    }
    else if (destination == kRouteDirect)
    {
        busL = buses.directL.data();
        busR = buses.directR.data();
    }

    for (int t = 0; t < n; ++t)
    {
        busL[t] += srcL[t];
        busR[t] += srcR[t];
    }
}

void Voice::renderOscillator (const VoiceContext& context, const VoiceStepSettings& settings, int osc, float baseHz,
                              MonoOutputs& monos, int n) noexcept
{
    WavetableOsc::Settings s;
    s.table = settings.tables[(size_t) osc];
    s.position = effective (context, oscParam (osc, OscParam::pos));
    // The offset is in semitones: octave -1, semitone 7 and fine 50 give -12 + 7 + 0.5 = -4.5.
    s.pitch = effective (context, oscParam (osc, OscParam::oct)) * 12.0f + effective (context, oscParam (osc, OscParam::semi))
            + effective (context, oscParam (osc, OscParam::fine)) / 100.0f;
    s.level = effective (context, oscParam (osc, OscParam::level));
    s.pan = effective (context, oscParam (osc, OscParam::pan));
    s.detune = effective (context, oscParam (osc, OscParam::detune));
    s.width = effective (context, oscParam (osc, OscParam::width));
    // Modulation can leave a fraction between two voice counts; this rounds to the nearest, so 2.6
    // becomes 3.
    s.unison = (int) std::lround (effective (context, oscParam (osc, OscParam::unison)));
    s.warp1 = (WarpMode) (int) context.param (oscParam (osc, OscParam::warp1));
    s.warp2 = (WarpMode) (int) context.param (oscParam (osc, OscParam::warp2));
    s.warp1Amount = effective (context, oscParam (osc, OscParam::warp1_amt));
    s.warp2Amount = effective (context, oscParam (osc, OscParam::warp2_amt));

    // An oscillator rendered earlier in this step gives this step's output; itself and the ones
    // after it give the previous step's, so self-modulation works with one step of delay.
    const auto sourceBuffer = [&] (WarpMode mode) -> const float*
    {
        const int source = warpSourceOf (mode);

        if (source < 0)
            return nullptr;

        // For oscillator B (osc = 1), A comes from this step, while B and C come from lastOutputs.
        // The sub and noise have indices past the oscillators but are rendered ahead of them, so
        // theirs is this step's output too. A source that is switched off supplies zeros.
        return source < osc ? monos[(size_t) source].data()
             : source < kNumOscs ? lastOutputs[(size_t) source].data()
                                 : monos[(size_t) source].data();
    };

    s.warp1Source = sourceBuffer (s.warp1);
    s.warp2Source = sourceBuffer (s.warp2);

    std::array<float, kRenderStep> scratchL, scratchR;
    clearStep (scratchL);
    clearStep (scratchR);
    oscs[(size_t) osc].render (s, baseHz, settings.sampleRate, scratchL.data(), scratchR.data(), monos[(size_t) osc].data(), n);
    route ((int) context.param (oscParam (osc, OscParam::route)), routing, scratchL.data(), scratchR.data(), buses, n);
}

bool Voice::prepareFilter (const VoiceContext& context, int filter, float& mix) noexcept
{
    // When the filter is off, mix is left as the caller set it and the filter is not redesigned.
    if (context.param (filterParam (filter, FilterParam::on)) < 0.5f)
        return false;

    const float sr = (float) context.sampleRate;
    // Key tracking scales the cutoff by 2^(keytrack * (pitch - 60) / 12): with keytrack 1, pitch
    // 72 doubles it, and with 0.5 it rises by about 1.41. The pitch includes the glide but not the
    // bend. renderSources must have run first, as it updates both the pitch and the offsets.
    const float keytrack = effective (context, filterParam (filter, FilterParam::keytrack));
    const float cutoffHz = effective (context, filterParam (filter, FilterParam::cutoff))
                         * keytrackRatios[(size_t) filter] (keytrack * (pitch - 60.0f) / 12.0f);

    filters[(size_t) filter].set ((FilterType) (int) context.param (filterParam (filter, FilterParam::type)), cutoffHz,
                                  effective (context, filterParam (filter, FilterParam::reso)),
                                  effective (context, filterParam (filter, FilterParam::drive)), sr);
    mix = effective (context, filterParam (filter, FilterParam::mix));
    return true;
}

float* Voice::busFor (int filter, int channel) noexcept
{
    if (filter == 0)
        return channel == 0 ? buses.f1L.data() : buses.f1R.data();

    return channel == 0 ? buses.f2L.data() : buses.f2R.data();
}

void Voice::render (const VoiceContext& context, float* left, float* right, int n) noexcept
{
    VoiceStepSettings settings;
    settings.gather (context, n);
    renderSources (context, settings, n);

    for (int f = 0; f < kNumFilters; ++f)
    {
        float mix = 0.0f;

        if (prepareFilter (context, f, mix))
            filters[(size_t) f].processBlock (busFor (f, 0), busFor (f, 1), n, mix);

        // Has to fall between the two filters, so that filter 2 receives what filter 1 has
        // finished. It runs even when filter 1 is off, which passes that bus on unfiltered.
        if (f == 0)
            mergeSerial (n);
    }

    finish (left, right, n);
}

void Voice::renderSources (const VoiceContext& context, const VoiceStepSettings& settings, int n) noexcept
{
    const float sr = settings.sampleRate;

    // Without a live slot every source value would go unread.
    if (settings.modRoutes.count > 0 || modTouchedCount > 0)
    {
        // A count left in modTouchedCount keeps this running for one pass after the last route is
        // removed, so that its old offsets are cleared.
        std::array<float, kNumModSources> sources;
        fillSources (context, settings.modRoutes.sources, sources.data());
        applyModRoutes (settings.modRoutes, sources.data(), modOffsets.data(), modTouched.data(), modTouchedCount);
    }

    // Done after the matrix has read its sources. The LFOs advance next and the envelopes tick in
    // finish, so their new values reach the matrix one step later. The LFO mask is shifted so that
    // bit 0 is the first LFO.
    configureEnvelopes (settings);
    // Only the LFOs the matrix reads need their values, in the next step.
    advanceLfos (lfos, settings.lfos, settings.modRoutes.sources >> (int) ModSource::lfo1, context.rng);

    // The pitch is constant within a step. From 48 towards 60, a share of 0.1 gives 49.2, then
    // 50.28.
    if (settings.gliding)
        pitch += ((float) note - pitch) * settings.glideShare;
    else
        pitch = (float) note;

    // Kept apart from pitch, so the bend does not feed back into the glide or reach the key
    // tracking.
    const float bentPitch = pitch + settings.bendSemitones;

    // route adds to the buses, so whatever the last step left in them must go first.
    for (auto* bus : { &buses.f1L, &buses.f1R, &buses.f2L, &buses.f2R, &buses.directL, &buses.directR })
        clearStep (*bus);

    MonoOutputs monos;

    // Sources that are off leave their buffer at zero, and that silence is also what the next step
    // finds in lastOutputs.
    for (auto& mono : monos)
        clearStep (mono);

    // Read once and kept, so that mergeSerial and finish agree with the routing used here even if
    // the parameter changes during the step.
    routing = (int) context.param (globalParam (GlobalParam::flt_routing));

    // The sub and the noise come before the oscillators, whose warps may read them as modulators.
    if (context.param (subParam (SubParam::on)) > 0.5f)
    {
        // The sources add into their output, so the scratch must start at zero; it keeps each
        // source separate until route picks its bus.
        std::array<float, kRenderStep> scratchL, scratchR;
        clearStep (scratchL);
        clearStep (scratchR);
        // Pitch 69 with octave -1 gives an exponent of -1 and so 220 Hz.
        const float hz = 440.0f * subRatio ((context.param (subParam (SubParam::oct)) * 12.0f + bentPitch - 69.0f) / 12.0f);
        sub.render ((SubShape) (int) context.param (subParam (SubParam::shape)), hz, effective (context, subParam (SubParam::level)), effective (context, subParam (SubParam::pan)),
                    sr, scratchL.data(), scratchR.data(), monos[kSubOutput].data(), n);
        route ((int) context.param (subParam (SubParam::route)), routing, scratchL.data(), scratchR.data(), buses, n);
    }

    if (context.param (noiseParam (NoiseParam::on)) > 0.5f)
    {
        std::array<float, kRenderStep> scratchL, scratchR;
        clearStep (scratchL);
        clearStep (scratchR);
        noise.render ((NoiseType) (int) context.param (noiseParam (NoiseParam::type)), effective (context, noiseParam (NoiseParam::level)),
                      effective (context, noiseParam (NoiseParam::pan)), context.rng, scratchL.data(), scratchR.data(),
                      monos[kNoiseOutput].data(), n);
        route ((int) context.param (noiseParam (NoiseParam::route)), routing, scratchL.data(), scratchR.data(), buses, n);
    }

    // Holds note, glide and bend alone; each oscillator's own octave, semitone and fine offset is
    // passed separately in its settings.
    const float baseHz = 440.0f * baseRatio ((bentPitch - 69.0f) / 12.0f);

    // Ascending order matters: the choice between this step's and the last step's modulator relies
    // on lower indices being done.
    for (int k = 0; k < kNumOscs; ++k)
        if (context.param (oscParam (k, OscParam::on)) >= 0.5f)
            renderOscillator (context, settings, k, baseHz, monos, n);

    // Has to wait until all oscillators are rendered, because they still read the previous step's
    // outputs from lastOutputs.
    for (size_t k = 0; k < monos.size(); ++k)
        copyStep (monos[k], lastOutputs[k]);
}

void Voice::mergeSerial (int n) noexcept
{
    // Any routing value other than kParallel counts as serial.
    if (routing == kParallel)
        return;

    for (int t = 0; t < n; ++t)
    {
        buses.f2L[(size_t) t] += buses.f1L[(size_t) t];
        buses.f2R[(size_t) t] += buses.f1R[(size_t) t];
    }
}

void Voice::finish (float* left, float* right, int n) noexcept
{
    // The other envelopes only feed the next step's matrix, which reads their last level.
    static_assert (kNumEnvs == 4);
    std::array<float, kRenderStep> amp;
    Envelope::processVoice (envs.data(), amp.data(), n);

    // Under serial routing the filter 1 bus is already contained in the filter 2 bus, so adding it
    // again would count it twice.
    const float parallelF1 = routing == kParallel ? 1.0f : 0.0f;

    for (int t = 0; t < n; ++t)
    {
        const auto i = (size_t) t;
        const float outL = buses.f2L[i] + buses.directL[i] + parallelF1 * buses.f1L[i];
        const float outR = buses.f2R[i] + buses.directR[i] + parallelF1 * buses.f1R[i];
        // The direct bus skips the filters but not the amplitude envelope. Velocity scales
        // linearly, so 0.5 halves the voice, and adding lets several voices share one output.
        left[t] += outL * amp[i] * velocity;
        right[t] += outR * amp[i] * velocity;
    }
}

} // namespace tvl
