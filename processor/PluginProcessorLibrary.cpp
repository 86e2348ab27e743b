#include "processor/PluginProcessor.h"

#include <algorithm>

void TonvaleProcessor::loadPreset (int index)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (index < 0 || index >= (int) library.entries.size())
        return;

    if (loadStateAsUndoStep ("Load preset", library.entries[(size_t) index].json))
        currentPresetIndexStore = index;
}

bool TonvaleProcessor::loadGeneratedPreset (const juce::String& json)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const bool loaded = loadStateAsUndoStep ("Generate", json);
    // Not a library entry, whatever the reader made of it.
    currentPresetIndexStore = -1;
    return loaded;
}

void TonvaleProcessor::makeSavedPresetCurrent (const juce::String& name, const juce::String& genre, const juce::String& category)
{
    JUCE_ASSERT_MESSAGE_THREAD

    presetLibrary.rescan();

    {
        const juce::ScopedLock lock (presetLock);
        currentPreset.name = name;
        currentPreset.genre = genre;
        currentPreset.category = category;
    }

    currentPresetIndexStore = libraryPositionOf (name, genre);
    presetChanged.sendChangeMessage();
}

MarksSave TonvaleProcessor::toggleFavourite (const PresetEntry& entry)
{
    JUCE_ASSERT_MESSAGE_THREAD

    presetLibrary.toggleFavourite (entry);
    return presetLibrary.saveMarks();
}

MarksSave TonvaleProcessor::setRating (const PresetEntry& entry, int stars)
{
    JUCE_ASSERT_MESSAGE_THREAD

    presetLibrary.setRating (entry, stars);
    return presetLibrary.saveMarks();
}

int TonvaleProcessor::libraryPositionOf (const juce::String& name, const juce::String& genre) const
{
    const auto& entries = library.entries;
    const auto found = std::find_if (entries.begin(), entries.end(), [&] (const PresetEntry& e)
                                     { return e.name == name && e.genre == genre; });
    return found == entries.end() ? -1 : (int) std::distance (entries.begin(), found);
}

bool TonvaleProcessor::loadStateAsUndoStep (const juce::String& transactionName, const juce::String& json)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The tree records parameter changes from its own timer: flush the ones still pending so
    // they stay in the previous transaction instead of joining the load.
    apvts.copyState();
    undoManager.beginNewTransaction (transactionName);
    const bool loaded = loadStateJson (json);

    // And flush the load's own changes now, before anything can begin another transaction.
    apvts.copyState();
    return loaded;
}
