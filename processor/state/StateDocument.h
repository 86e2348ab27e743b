#pragma once

#include "engine/wavetable/WavetableData.h"
#include "params/FxRegistry.h"
#include "params/ParamBlocks.h"
#include "processor/LfoPoint.h"
#include "processor/PresetInfo.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/**
    Builds the state and preset documents as `juce::var` trees whose members stand in the
    documents' fixed order; JsonWriter turns them into text. Message thread; allocates.
*/
namespace StateDocument
{
    /** The keys of the user tables of oscillators A, B, C in "tables". */
    inline constexpr std::array<const char*, tvl::kNumOscs> kOscKeys { "a", "b", "c" };

    /** The smallest "scale" of a table, so that an all-zero table still quantises. */
    inline constexpr float kMinTableScale = 0.000001f;

    /** The parameter section of kNumParams plain values by parameter index: only the values
        away from their default, in table order, each choice by its identifier. */
    juce::var paramSection (const std::vector<float>& plainValues);

    /** The largest magnitude over every sample of every frame, at least kMinTableScale. */
    float tableScale (const tvl::WavetableData& table) noexcept;

    /** A sample as the 16-bit integer stored for the given scale: round(x / scale * 32767),
        halves away from zero, limited to -32767..32767. */
    juce::int16 quantiseSample (float sample, float scale) noexcept;

    /** One table object: "name", "frames", "scale" and the Base64 "data". */
    juce::var tableObject (const tvl::WavetableData& table);

    /** The extra section: "tables" (slots with frames), "lfoShapes" (shapes other than the default
        triangle) and "fxOrder" (module identifiers in rack order). */
    juce::var extraSection (const std::array<tvl::WavetableData, tvl::kNumOscs>& tables,
                            const std::array<std::vector<LfoPoint>, tvl::kNumLfos>& lfoPoints,
                            const int fxOrder[tvl::kNumFxModules]);

    /** The state document: "format" "tonvale-state", "version" 2, params, extra and the header
        as "preset". */
    juce::var stateDocument (const juce::var& params, const juce::var& extra, const PresetInfo& header);

    /** A preset document of version 2 with the given author; "extra" is left out unless extra is
        an object (generated presets have none). */
    juce::var presetDocument (const PresetInfo& header, const juce::String& author,
                              const juce::var& params, const juce::var& extra = {});
}
