#include "engine/Engine.h"

#include "params/ModDestinations.h"

#include <algorithm>

namespace tvl
{

namespace
{
    constexpr int kLfoShapeMember = 0;

    /** The value of every global source, indexed by ModSource; the per-voice sources stay 0. */
    std::array<float, kNumModSources> globalSourceValues (const Engine& engine) noexcept
    {
        std::array<float, kNumModSources> values {};

        for (int j = 0; j < kNumLfos; ++j)
        {
            const auto shape = (LfoShape) (int) engine.param (kLfoBase + j * kLfoStride + kLfoShapeMember);
            const float* table = shape == LfoShape::custom ? engine.lfoTables[(size_t) j].current() : nullptr;
            values[(size_t) ModSource::lfo1 + (size_t) j] = lfoShapeValue (shape, engine.lfoPhases[(size_t) j],
                                                                          engine.lfoRandoms[(size_t) j], table);
        }

        values[(size_t) ModSource::modwheel] = engine.modWheel;
        values[(size_t) ModSource::aftertouch] = engine.channelPressure;

        for (int m = 0; m < kNumMacros; ++m)
            values[(size_t) ModSource::macro1 + (size_t) m] = engine.param (kMacroBase + m);

        return values;
    }
}

void Engine::updateFxModulation() noexcept
{
    const auto sources = globalSourceValues (*this);
    const auto& destinations = modDestinations();
    const int numDestinations = (int) destinations.size();
    fxModOffsets.fill (0.0f);

    for (int slot = 0; slot < kNumModSlots; ++slot)
    {
        const int base = kModSlotBase + slot * kModSlotStride;
        const int src = (int) param (base);
        const int dst = (int) param (base + 1);

        if (! isGlobalSource ((ModSource) src) || dst <= 0 || dst >= numDestinations)
            continue;

        const int field = destinations[(size_t) dst] - kFxBase;

        if (field >= 0 && field < kNumFxFields)
            fxModOffsets[(size_t) field] += sources[(size_t) src] * param (base + 2);
    }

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
        context.beat = beatStart + (double) bpm * (double) b / 60.0 / sampleRate;
        effects.process (left + b, right + b, std::min (kFxBlock, n - b), context);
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

    std::copy (fxModOffsets.begin(), fxModOffsets.end(), out + kFxBase);
}

} // namespace tvl
