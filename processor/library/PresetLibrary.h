#pragma once

#include "processor/library/MarksFile.h"
#include "processor/library/PresetEntry.h"

#include <juce_core/juce_core.h>

#include <vector>

/**
    Every preset the user can load, factory presets and the user's preset files, sorted by genre,
    category and name in natural order, with the user's favourites and ratings.

    Marks belong to a key made of genre and name (see keyFor), not to a file: they survive
    rescans and stay in the marks file when their preset is gone. Message thread only.
*/
class PresetLibrary
{
public:
    /** Scans the presets, then reads the marks file. Message thread; blocks on I/O. */
    PresetLibrary();

    /** Rebuilds entries from the factory presets and every preset file at any depth under the
        user folder, each file once however many links lead to it; leaves the marks alone. Entry
        positions may change. Message thread; blocks on I/O. */
    void rescan();

    /** The files of the last scan that were skipped: named as preset files but unreadable, too
        large or no preset document. */
    const juce::Array<juce::File>& getUnreadableFiles() const noexcept { return unreadableFiles; }

    /** Fills the entry's name, genre, category, author and json and returns true when json is a
        preset document; otherwise returns false and leaves the entry alone. */
    static bool parseHeader (const juce::String& json, PresetEntry& entry);

    /** Music folder / "Quenvar" / "Presets"; it need not exist. */
    static juce::File userFolder();

    /** The entry's marks key: its genre, a slash and its name, with every slash and backslash
        inside the genre or name escaped by a backslash, so that no two entries share a key
        unless they share genre and name. */
    static juce::String keyFor (const PresetEntry& entry);

    /** The entry's stars, 1 to 5, or 0 when it has no rating. */
    int rating (const PresetEntry& entry) const;

    /** Marks the entry a favourite, last in order, or unmarks it when it is one; unsaved. */
    void toggleFavourite (const PresetEntry& entry);

    /** Gives the entry stars (1 to 5), or clears its rating for 0; unsaved. */
    void setRating (const PresetEntry& entry, int stars);

    /** Writes favourites and ratings to the marks file, creating its folder when missing, merged
        with what another copy of the program wrote there since this one last read or wrote it:
        the marks changed here win for their presets, the file's hold for every other, and the
        merged marks become these. Any result but saved leaves the file and these marks as they
        were. Message thread; blocks on I/O. */
    MarksSave saveMarks();

    /** All presets in sort order; the processor's current entry and the browser's rows are
        positions here. */
    std::vector<PresetEntry> entries;

    /** Keys of the favourite presets, in the order they were marked. */
    juce::StringArray favourites;

    /** Key to stars (1 to 5); an unrated preset has no member. */
    juce::NamedValueSet ratings;

private:
    // The marks as this copy last read or wrote the file, against which its own changes show.
    Marks savedMarks;
    juce::Array<juce::File> unreadableFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetLibrary)
};
