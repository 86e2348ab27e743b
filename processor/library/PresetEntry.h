#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** One preset of the library. A plain value. */
struct PresetEntry
{
    juce::String name;       ///< "Untitled" when the document has none
    juce::String genre;      ///< "User" when the document has none
    juce::String category;   ///< "Other" when the document has none
    juce::String author;     ///< empty when the document has none
    bool factory = false;    ///< compiled into the program, not a user file
    juce::String json;       ///< the whole preset document, handed to the state reader on load
    juce::File file;         ///< the user preset file; the empty file for a factory preset
};

/** Fills the entry's name, genre, category, author and json and returns true when json is a
    preset document; otherwise returns false and leaves the entry alone. Leaves factory and file. */
bool readPresetHeader (const juce::String& json, PresetEntry& entry);

/** The user preset in file, with file set, or nothing when it is no regular file, holds more than
    a saved preset can (8 MB) or is no preset document. Message thread; blocks on I/O. */
std::optional<PresetEntry> readPresetFile (const juce::File& file);
