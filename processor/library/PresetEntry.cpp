#include "processor/library/PresetEntry.h"

#include "processor/library/BoundedTextRead.h"
#include "processor/state/StateReader.h"

namespace
{
    // A saved preset carries its user tables: three of 256 frames are about 4.2 MB of text.
    // Anything past twice that is no preset of ours and is skipped unread.
    constexpr size_t kMaxPresetFileBytes = 8 * 1024 * 1024;
}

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

std::optional<PresetEntry> readPresetFile (const juce::File& file)
{
    PresetEntry entry;
    const auto text = readTextBounded (file, kMaxPresetFileBytes);

    if (! text || ! readPresetHeader (*text, entry))
        return std::nullopt;

    entry.file = file;
    return entry;
}
