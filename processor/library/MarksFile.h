#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The user's marks on presets, keyed as PresetLibrary::keyFor keys them. */
struct Marks
{
    juce::StringArray favourites;   ///< favourite keys, in the order they were marked
    juce::NamedValueSet ratings;    ///< key to stars as stored; every value reads as 1..5
};

/** The marks that file holds: every "favourites" element that is a string or a finite number,
    as text, in order, and every "ratings" member whose value reads as 1 to 5 stars, as stored.
    Nothing when the file is missing or empty, no regular file, not a JSON object, or too large
    (over 16 MB, or over 16384 ratings). Message thread; blocks on I/O. */
std::optional<Marks> readStoredMarks (const juce::File& file);

/** The marks that file holds, as readStoredMarks reads them; no marks when it gives nothing.
    Message thread; blocks on I/O. */
Marks readMarks (const juce::File& file);

/** How a save of the marks ended. */
enum class MarksSave
{
    saved,            ///< the marks file holds the marks
    failed,           ///< nothing was written; the old file is as it was
    notARegularFile   ///< a pipe, device, folder or link to no file holds the path; left untouched
};

/** Writes the marks into file as multi-line JSON, creating its folder when missing. A file
    there that exists but holds no readable marks is first renamed aside, so its content is
    never lost; when that fails nothing is written. Anything at the path that is no regular file
    (a FIFO, a device, a folder, a dangling or looping link) is never replaced, and the result
    says so; a link to a regular file writes that file. A failed write leaves the old file.
    Message thread; blocks on I/O. */
MarksSave writeMarks (const juce::File& file, const juce::StringArray& favourites, const juce::NamedValueSet& ratings);
