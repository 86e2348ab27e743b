#include "processor/PluginProcessor.h"

#include "processor/state/JsonWriter.h"
#include "processor/state/StateDocument.h"
#include "processor/state/StateReader.h"
#include "processor/state/Utf8Text.h"

#include <algorithm>
#include <string>

namespace
{
    // The tree's raw value of a float parameter is its value taken to normalised and back, a few
    // float steps off what was set; the parameter object keeps the value itself. Int, bool and
    // choice values snap to whole numbers, so their round trip is exact.
    float plainValueOf (juce::RangedAudioParameter& parameter)
    {
        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (&parameter))
            return f->get();

        return parameter.convertFrom0to1 (parameter.getValue());
    }
}

juce::String TonvaleProcessor::stateAsJson() const
{
    JUCE_ASSERT_MESSAGE_THREAD

    std::vector<float> values;
    values.reserve (params.size());

    for (auto* parameter : params)
        values.push_back (plainValueOf (*parameter));

    return JsonWriter::toOneLine (StateDocument::stateDocument (StateDocument::paramSection (values),
                                                                StateDocument::extraSection (userTables, lfoPoints, fxOrder),
                                                                presetInfo()));
}

bool TonvaleProcessor::loadStateJson (const juce::String& json)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto root = StateReader::parseDocument (json);
    const auto format = StateReader::formatOf (root);

    if (format == StateReader::Format::unknown)
        return false;

    const auto header = StateReader::readHeader (format == StateReader::Format::state ? root["preset"] : root);

    {
        const juce::ScopedLock lock (presetLock);
        currentPreset = header;
    }

    if (format == StateReader::Format::state)
    {
        // A preset's callers set the index themselves; a state finds its entry anew.
        currentPresetIndexStore = libraryPositionOf (header.name, header.genre);
    }

    // The engine takes all of this at once, from the sound handed over below.
    soundHandOver.beginLoad();
    EngineSound sound;

    const auto& extra = root["extra"];
    const auto& tables = extra["tables"];

    // Not through setUserTable, so that the document's own table choices stand.
    for (size_t slot = 0; slot < userTableStore.size(); ++slot)
    {
        userTableStore[slot] = StateReader::readTable (tables[StateDocument::kOscKeys[slot]]);
        sound.userTables[slot] = userTableStore[slot].build();
    }

    const auto& shapes = extra["lfoShapes"];

    for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
    {
        auto& stored = lfoPointStore[(size_t) lfo];
        stored = storedLfoPoints (StateReader::readLfoPoints (shapes[("lfo" + std::to_string (lfo + 1)).c_str()]));
        sound.lfoTables[(size_t) lfo] = sampleLfoShape (stored);
    }

    const auto order = StateReader::readFxOrder (extra["fxOrder"]);
    std::copy (order.begin(), order.end(), fxOrderStore);
    std::copy (order.begin(), order.end(), sound.order.begin());
    structureChanged.sendChangeMessage();

    const auto& section = root["params"];
    const auto& specs = tvl::paramSpecs();

    for (size_t i = 0; i < specs.size(); ++i)
    {
        const float value = StateReader::readParamValue (specs[i], section[specs[i].id.c_str()]);
        params[i]->setValueNotifyingHost (params[i]->convertTo0to1 (value));
        sound.values[i] = rawParams[i]->load (std::memory_order_relaxed);
    }

    soundHandOver.publish (synthEngine, std::move (sound));
    presetChanged.sendChangeMessage();
    return true;
}

void TonvaleProcessor::selectAbSlot (int slot)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (slot == 0 || slot == 1);

    if (slot == abActiveStore)
        return;

    const int left = abActiveStore;
    abSlotStore[left] = stateAsJson();
    abActiveStore = slot;

    // A slot never used before keeps the current sound instead of loading nothing.
    if (abSlotStore[slot].isEmpty())
        abSlotStore[slot] = abSlotStore[left];

    loadStateAsUndoStep ("A/B", abSlotStore[slot]);
}

void TonvaleProcessor::copyToOtherAbSlot()
{
    JUCE_ASSERT_MESSAGE_THREAD
    abSlotStore[1 - abActiveStore] = stateAsJson();
}

void TonvaleProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto text = stateAsJson();
    destData.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void TonvaleProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    JUCE_ASSERT_MESSAGE_THREAD

    restoreRefused = data == nullptr || sizeInBytes <= 0
                     || ! loadStateJson (textFromUtf8Bytes (data, (size_t) sizeInBytes));

    if (restoreRefused)
        return;

    // A restored sound is where the player's history starts, not a step of it; the tree records
    // the load's changes from its own timer, so they are flushed before the history is cleared.
    apvts.copyState();
    undoManager.clearUndoHistory();
}
