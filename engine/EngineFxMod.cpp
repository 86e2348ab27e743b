/*
 * Works out the effect parameters' modulated values and feeds them to the rack. Modulation slots
 * driven by engine-wide sources are summed into one offset per effect field, then combined with
 * the parameter values. renderEffects repeats this before each block, with the beat moved on to
 * that block's start. The offsets stay in fxModOffsets, where captureModulation later picks them
 * up beside the newest voice's own.
 */
#include "engine/Engine.h"

#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"

#include <algorithm>
#include <cstdint>

namespace tvl
{

namespace
{
    /** The value of a global source. */
    float globalSourceValue (const Engine& engine, int source) noexcept
    {
        if (source >= (int) ModSource::lfo1 && source <= (int) ModSource::lfo8)
        {
            const int j = source - (int) ModSource::lfo1;
            const auto shape = (LfoShape) (int) engine.param (lfoParam (j, LfoParam::shape));
            const float* table = shape == LfoShape::custom ? engine.lfoTables[(size_t) j].current() : nullptr;
            return lfoShapeValue (shape, engine.getLfoPhase (j), engine.getLfoRandom (j), table);
        }

        if (source == (int) ModSource::modwheel)
            return engine.getModWheel();

        if (source == (int) ModSource::aftertouch)
            return engine.getChannelPressure();

        // Macros are what remains, so callers must let only global sources through.
        return engine.param (macroParam (source - (int) ModSource::macro1));
    }

    /** Global source values, each taken on first use: most slots leave most LFOs unread. */
    struct GlobalSources
    {
        // The values start uninitialised; a source's bit in known tells whether its entry was
        // written. Source indices must therefore stay below 32, the width of the mask.
        float operator() (const Engine& engine, int source) noexcept
        {
            if (((known >> source) & 1u) == 0)
            {
                values[(size_t) source] = globalSourceValue (engine, source);
                known |= 1u << source;
            }

            return values[(size_t) source];
        }

        std::array<float, kNumModSources> values;
        std::uint32_t known = 0;
    };
}

void Engine::updateFxModulation() noexcept
{
    GlobalSources sources;
    const auto& destinations = modDestinations();
    const int numDestinations = (int) destinations.size();
    fxModOffsets.fill (0.0f);

    for (int slot = 0; slot < kNumModSlots; ++slot)
    {
        const int src = (int) param (modSlotParam (slot, ModSlotParam::src));
        const int dst = (int) param (modSlotParam (slot, ModSlotParam::dst));

        if (! isGlobalSource ((ModSource) src) || dst <= 0 || dst >= numDestinations)
            continue;

        // Destinations hold parameter indices; one outside the effect range adds nothing here.
        // Slots sharing a field add up: 0.5 * 0.4 and 1.0 * -0.1 leave an offset of 0.1.
        const int field = destinations[(size_t) dst] - kFxBase;

        if (field >= 0 && field < kNumFxFields)
            fxModOffsets[(size_t) field] += sources (*this, src) * param (modSlotParam (slot, ModSlotParam::amt));
    }

    // Fields without a slot are computed too, with offset 0, so that a changed parameter still
    // reaches the rack.
    for (int i = 0; i < kNumFxFields; ++i)
        fxValues[(size_t) i] = effectiveValue (kFxBase + i, param (kFxBase + i), normValues[(size_t) (kFxBase + i)],
                                               fxModOffsets[(size_t) i]);
}

void Engine::renderEffects (float* left, float* right, int n, double beatStart) noexcept
{
    if (n <= 0)
        return;

    FxContext context;
    context.fxValues = fxValues.data();
    context.sampleRate = (float) sampleRate;
    context.bpm = bpm;
    context.notes = noteStack.data();
    context.noteCount = noteStackCount;
    context.playing = playing;

    // Modulation is taken per effect block, like the beat. The global LFOs and controllers stand
    // still during a call, so the blocks of one call agree.
    for (int b = 0; b < n; b += kFxBlock)
    {
        updateFxModulation();
        // At 120 bpm and 48000 Hz, a block starting 2400 samples in lies 0.1 beat after beatStart.
        context.beat = beatStart + (double) bpm * (double) b / 60.0 / sampleRate;
        rack.process (left + b, right + b, std::min (kFxBlock, n - b), context);
    }
}

void Engine::captureModulation (float* out) const noexcept
{
    std::fill (out, out + kNumParams, 0.0f);
    const Voice* newest = nullptr;

    for (const auto& voice : voices)
        if (voice.isActive() && (newest == nullptr || voice.age > newest->age))
            newest = &voice;

    if (newest != nullptr)
        std::copy (newest->modOffsets.begin(), newest->modOffsets.end(), out);

    // Copied last, so the global offsets replace whatever the voice holds for the effect
    // parameters.
    std::copy (fxModOffsets.begin(), fxModOffsets.end(), out + kFxBase);
}

} // namespace tvl
