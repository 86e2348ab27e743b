#include "processor/PluginProcessor.h"

void TonvaleProcessor::loadPreset (int index)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (index < 0 || index >= (int) library.entries.size())
        return;

    if (loadStateAsUndoStep ("Load preset", library.entries[(size_t) index].json))
        currentPresetIndex = index;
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
