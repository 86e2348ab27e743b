#include "processor/library/PresetLibrary.h"

#include "processor/library/FactoryPresetSource.h"
#include "processor/library/MarksFile.h"
#include "processor/library/MarksMerge.h"
#include "processor/library/PresetFileWalk.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace
{
    juce::File marksFile()
    {
        return PresetLibrary::userFolder().getSiblingFile ("library.json");
    }

    /** Genre, then category, then name, each in natural order regardless of case. */
    bool sortsBefore (const PresetEntry& a, const PresetEntry& b)
    {
        if (const int genre = a.genre.compareNatural (b.genre); genre != 0)
            return genre < 0;

        if (const int category = a.category.compareNatural (b.category); category != 0)
            return category < 0;

        return a.name.compareNatural (b.name) < 0;
    }

    // A backslash escapes the separator and itself, so no slash in a genre or name reads as one.
    juce::String escapedKeyPart (const juce::String& part)
    {
        return part.replace ("\\", "\\\\").replace ("/", "\\/");
    }
}

PresetLibrary::PresetLibrary()
{
    rescan();

    savedMarks = readMarks (marksFile());
    favourites = savedMarks.favourites;
    ratings = savedMarks.ratings;
}

void PresetLibrary::rescan()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Parsed once per run; later scans copy the list, whose strings share their text.
    static const std::vector<PresetEntry> factoryEntries = readPresetResources (factoryPresetResources());
    entries = factoryEntries;

    unreadableFiles.clear();

    for (const auto& file : findFilesOnce (userFolder(), "*.tvlpreset"))
    {
        if (auto entry = readPresetFile (file))
            entries.push_back (std::move (*entry));
        else
            unreadableFiles.add (file);
    }

    // The natural comparison is not guaranteed to be a strict weak order for every text users
    // type; a merge sort stays within the range where std::sort could run past it.
    std::stable_sort (entries.begin(), entries.end(), sortsBefore);
}

bool PresetLibrary::parseHeader (const juce::String& json, PresetEntry& entry)
{
    return readPresetHeader (json, entry);
}

juce::File PresetLibrary::userFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Quenvar").getChildFile ("Presets");
}

juce::String PresetLibrary::keyFor (const PresetEntry& entry)
{
    return escapedKeyPart (entry.genre) + "/" + escapedKeyPart (entry.name);
}

int PresetLibrary::rating (const PresetEntry& entry) const
{
    const auto* stars = ratings.getVarPointer (keyFor (entry));
    return stars != nullptr ? (int) *stars : 0;
}

void PresetLibrary::toggleFavourite (const PresetEntry& entry)
{
    const auto key = keyFor (entry);

    if (favourites.contains (key))
        favourites.removeString (key);
    else
        favourites.add (key);
}

void PresetLibrary::setRating (const PresetEntry& entry, int stars)
{
    jassert (stars >= 0 && stars <= 5);
    const juce::Identifier key (keyFor (entry));

    if (stars == 0)
        ratings.remove (key);
    else
        ratings.set (key, stars);
}

MarksSave PresetLibrary::saveMarks()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Another copy of the program may have rewritten the file since this one read it. A file
    // that is gone or unreadable says nothing of other copies, so it leaves every mark as known.
    const auto file = marksFile();
    const auto stored = readStoredMarks (file);
    auto merged = mergeMarks (savedMarks, { favourites, ratings }, stored.value_or (savedMarks));

    if (const auto result = writeMarks (file, merged.favourites, merged.ratings); result != MarksSave::saved)
        return result;

    favourites = merged.favourites;
    ratings = merged.ratings;
    savedMarks = std::move (merged);
    return MarksSave::saved;
}
