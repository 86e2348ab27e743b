#include "engine/Engine.h"

#include "params/Divisions.h"
#include "params/ParamBlocks.h"
#include "params/Warmup.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tvl
{

namespace
{
    float dbToGain (float db) noexcept { return std::pow (10.0f, db / 20.0f); }
}

Engine::Engine()
{
    // Every lazily built table the audio thread can reach is built here, not in the first render.
    warmUpParamTables();

    static const std::shared_ptr<const WavetableBank> shared = std::make_shared<const WavetableBank>();
    bank = shared;

    for (auto& table : lfoTables)
    {
        for (int i = 0; i < kLfoTableSize; ++i)
        {
            const float x = (float) i / (float) kLfoTableSize;
            table.halves[1][i] = x < 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x;
        }

        table.active.store (1, std::memory_order_relaxed);
    }

    for (auto& ptr : userTablePtrs)
        ptr.store (nullptr, std::memory_order_relaxed);

    const auto& specs = paramSpecs();

    for (int p = 0; p < kNumParams; ++p)
    {
        paramValues[(size_t) p].store (specs[(size_t) p].defaultValue, std::memory_order_relaxed);
        normValues[(size_t) p] = specs[(size_t) p].toNormalised (specs[(size_t) p].defaultValue);
    }
}

void Engine::prepare (double newSampleRate)
{
    assert (newSampleRate > 0.0);
    sampleRate = newSampleRate;

    for (auto& voice : voices)
    {
        voice.gate = false;

        for (auto& env : voice.envs)
        {
            env.stage = EnvStage::idle;
            env.level = 0.0f;
        }

        voice.prepare ((float) sampleRate);
    }

    rack.prepare ((float) sampleRate);
    masterGain = dbToGain (param (globalParam (GlobalParam::master)));
    prepared = true;
}

void Engine::setParam (int index, float plain) noexcept
{
    // A non-finite value would latch into the master gain or a filter's memories for good.
    if (index < 0 || index >= kNumParams || ! std::isfinite (plain))
        return;

    // Out of range, some parameters drive the voice or the rack to non-finite output.
    const auto& spec = paramSpecs()[(size_t) index];
    plain = std::clamp (plain, spec.min, spec.max);
    auto& stored = paramValues[(size_t) index];

    if (stored.load (std::memory_order_relaxed) == plain)
        return;

    stored.store (plain, std::memory_order_relaxed);
    normValues[(size_t) index] = spec.toNormalised (plain);
}

VoiceContext Engine::voiceContext() noexcept
{
    VoiceContext context { .paramValues = paramValues,
                           .normValues = normValues,
                           .lfoTables = lfoTables,
                           .lfoPhases = lfoPhases,
                           .rng = rng,
                           .sampleRate = sampleRate,
                           .bpm = bpm,
                           .pitchBend = pitchBend,
                           .modWheel = modWheel,
                           .channelPressure = channelPressure };

    for (int k = 0; k < kNumOscs; ++k)
        context.tables[(size_t) k] = tableFor (k);

    return context;
}

ArpContext Engine::arpContext() noexcept { return { .paramValues = paramValues, .rng = rng, .voices = *this }; }

/*  Each active voice's step, split so that the filters of all voices run side by side
    (Filter::processBlocks): the sources of every voice first, in voice order as they draw from
    the generator, then filter 1 and filter 2 of all voices, then the envelopes and the mix,
    again in voice order, so the output is the same as rendering voice after voice. What the
    voices read alike is gathered once for the step, before any of them. */
void Engine::renderVoices (float* left, float* right, int n) noexcept
{
    std::array<Voice*, kNumVoices> active;
    int numActive = 0;

    for (auto& voice : voices)
        if (voice.isActive())
            active[(size_t) numActive++] = &voice;

    if (numActive == 0)
        return;

    VoiceContext context = voiceContext();
    stepSettings.gather (context, n);

    for (int v = 0; v < numActive; ++v)
        active[(size_t) v]->renderSources (context, stepSettings, n);

    for (int f = 0; f < kNumFilters; ++f)
    {
        std::array<Filter*, kNumVoices> filters;
        std::array<float*, kNumVoices> lefts, rights;
        std::array<float, kNumVoices> mixes;
        int numFilters = 0;

        for (int v = 0; v < numActive; ++v)
        {
            Voice& voice = *active[(size_t) v];
            const auto k = (size_t) numFilters;

            if (voice.prepareFilter (context, f, mixes[k]))
            {
                filters[k] = &voice.filters[(size_t) f];
                lefts[k] = voice.busFor (f, 0);
                rights[k] = voice.busFor (f, 1);
                ++numFilters;
            }
        }

        Filter::processBlocks (filters.data(), lefts.data(), rights.data(), mixes.data(), numFilters, n);

        if (f == 0)
            for (int v = 0; v < numActive; ++v)
                active[(size_t) v]->mergeSerial (n);
    }

    for (int v = 0; v < numActive; ++v)
        active[(size_t) v]->finish (left, right, n);
}

void Engine::render (float* left, float* right, int n) noexcept
{
    assert (left != right);
    assert (n >= 0);

    renderCounter.fetch_add (1, std::memory_order_seq_cst);

    std::fill (left, left + n, 0.0f);
    std::fill (right, right + n, 0.0f);

    if (prepared)
    {
        const double beatStart = beatPosition;
        const double beatsPerSample = (double) bpm / 60.0 / sampleRate;
        const bool arpOn = param (arpParam (ArpParam::on)) > 0.5f;
        updateArpeggiatorSwitch (arpOn);

        for (int i = 0; i < n; i += kRenderStep)
        {
            const int len = std::min (kRenderStep, n - i);

            if (arpOn)
            {
                const double span = (double) len * beatsPerSample;
                const double from = playing ? beatStart + (double) i * beatsPerSample : arp.freeBeat;

                if (! playing)
                    arp.freeBeat = from + span;

                arp.process (arpContext(), from, from + span);
            }

            renderVoices (left + i, right + i, len);

            advanceGlobalLfos (len, beatStart + (double) (i + len) * beatsPerSample);
        }

        renderEffects (left, right, n, beatStart);
        beatPosition = beatStart + (double) n * beatsPerSample;
        applyMasterGain (left, right, n);
    }

    renderCounter.fetch_add (1, std::memory_order_seq_cst);
}

void Engine::updateArpeggiatorSwitch (bool arpOn) noexcept
{
    if (arpOn != arp.wasOn)
    {
        // Keys held across the switch must neither drone under the arpeggio nor stay on the note
        // stack, where mono fall-back and the effects would keep using them.
        if (arpOn)
            releaseEveryVoice();
        else
            arp.clear (arpContext());

        arp.wasOn = arpOn;
    }

    if (arpOn && param (arpParam (ArpParam::latch)) < 0.5f)
        arp.dropReleasedKeys (arpContext());
}

void Engine::advanceGlobalLfos (int n, double stepEndBeat) noexcept
{
    for (int j = 0; j < kNumLfos; ++j)
    {
        const bool synced = param (lfoParam (j, LfoParam::sync)) > 0.5f;
        const float divisionBeats = synced ? lfoDivision ((int) param (lfoParam (j, LfoParam::div))) * 4.0f : 0.0f;
        const float old = lfoPhases[(size_t) j];

        if (playing && synced)
        {
            const double t = stepEndBeat / (double) divisionBeats;
            const float now = (float) (t - std::floor (t));
            lfoPhases[(size_t) j] = now;

            if (old > now)
                lfoRandoms[(size_t) j] = rng.bipolar();

            continue;
        }

        const float rate = synced ? bpm / 60.0f / divisionBeats : param (lfoParam (j, LfoParam::rate));
        const float t = old + rate * (float) n / (float) sampleRate;

        if (t >= 1.0f)
            lfoRandoms[(size_t) j] = rng.bipolar();

        // Within a cycle the fractional part is t itself; floor is a library call here.
        lfoPhases[(size_t) j] = t >= 0.0f && t < 1.0f ? t : t - std::floor (t);
    }
}

void Engine::applyMasterGain (float* left, float* right, int n) noexcept
{
    const float target = dbToGain (param (globalParam (GlobalParam::master)));
    const float coefficient = std::exp (-1.0f / ((float) sampleRate * 0.005f));
    float gain = masterGain;

    // Once the smoothing has settled, a step leaves the gain as it is, and so does every later
    // one: the block is a plain product, without the chain of dependent steps.
    if (gain + (target - gain) * (1.0f - coefficient) == gain)
    {
        for (int t = 0; t < n; ++t)
        {
            left[t] *= gain;
            right[t] *= gain;
        }

        return;
    }

    for (int t = 0; t < n; ++t)
    {
        gain += (target - gain) * (1.0f - coefficient);
        left[t] *= gain;
        right[t] *= gain;
    }

    masterGain = gain;
}

int Engine::activeVoices() const noexcept
{
    return (int) std::count_if (voices.begin(), voices.end(), [] (const Voice& v) { return v.isActive(); });
}

bool Engine::isGlobalSource (ModSource source) noexcept
{
    const int s = (int) source;
    return (s >= (int) ModSource::lfo1 && s <= (int) ModSource::lfo8)
        || (s >= (int) ModSource::modwheel && s <= (int) ModSource::macro4);
}

} // namespace tvl
