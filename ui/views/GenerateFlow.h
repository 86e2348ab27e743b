#pragma once

#include "generator/Generator.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class TonvaleProcessor;

namespace ui
{
    /** A generated preset's "params": one member per value in the preset's order, a choice by
        its identifier (a JSON string), every other value as a number. */
    juce::var generatedParams (const tvl::GeneratedPreset& preset);

    /** The preset document of a generated preset: "format", "version", "name", "genre",
        "category", "author" "Generated", "macros", then its params with "master" set to
        masterDb, in the preset's own place for it or last; no "extra". */
    juce::var generatedPresetDocument (const tvl::GeneratedPreset& preset, float masterDb);

    /** generatedPresetDocument with the master levelled: the preset's phrase and a held triad
        are rendered and measured (measurePresetLevel) and the master moved to its category's
        loudness, held under the peak ceiling and within -24..+6 dB. Any thread; renders
        several seconds of audio. */
    juce::var levelledGeneratedDocument (const tvl::GeneratedPreset& preset);

    /** Generates a preset of genre and category ("Any" or one of the ten) from seed, levels it
        and loads it as one undo step named "Generate"; afterwards no library entry is current.
        Message thread; blocks while it renders. */
    void generateAndLoad (TonvaleProcessor& processor, const juce::String& genre, const juce::String& category,
                          std::uint32_t seed);
}
