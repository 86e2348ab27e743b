#include "processor/library/PresetEntry.h"

#include "processor/state/StateReader.h"

bool readPresetHeader (const juce::String& json, PresetEntry& entry)
{
    const auto root = StateReader::parseDocument (json);

    if (StateReader::formatOf (root) != StateReader::Format::preset)
        return false;

    entry.name = StateReader::readText (root["name"], "Untitled");
    entry.genre = StateReader::readText (root["genre"], "User");
    entry.category = StateReader::readText (root["category"], "Other");
    entry.author = StateReader::readText (root["author"], {});
    entry.json = json;
    return true;
}
