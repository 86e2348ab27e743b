/*
 * Turns the presets compiled in as named resources into library entries, parsing each resource's
 * header and passing over those that are not found or hold no preset.
 */
#include "processor/library/FactoryPresetSource.h"

#include "TonvalePresets.h"

PresetResources factoryPresetResources()
{
    return { TonvalePresets::namedResourceList, TonvalePresets::namedResourceListSize, TonvalePresets::getNamedResource };
}

std::vector<PresetEntry> readPresetResources (const PresetResources& resources)
{
    std::vector<PresetEntry> entries;

    if (resources.lookup == nullptr)
        return entries;

    entries.reserve ((size_t) resources.numNames);

    for (int i = 0; i < resources.numNames; ++i)
    {
        int numBytes = 0;
        const char* data = resources.lookup (resources.names[i], numBytes);

        if (data == nullptr || numBytes < 0)
            continue;

        PresetEntry entry;

        if (readPresetHeader (juce::String::fromUTF8 (data, numBytes), entry))
        {
            // The header parser leaves this flag alone, so it is set here; file keeps its empty
            // default, as a factory entry requires.
            entry.factory = true;
            entries.push_back (std::move (entry));
        }
    }

    return entries;
}
