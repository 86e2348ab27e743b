#pragma once

#include <juce_core/juce_core.h>

class TonvaleProcessor;

namespace ui
{
    /** A save as the dialog asks for it, fields as typed. */
    struct SaveRequest
    {
        juce::String name;
        juce::String genre;
        juce::String category;
    };

    /** How a save ended. */
    enum class SaveOutcome
    {
        saved,     ///< written, listed and made the current preset
        skipped,   ///< a blank name: nothing written, nothing to report
        failed     ///< nothing changed; the user must be told
    };

    /** How a save ended and, when it failed, what to tell the user. */
    struct SaveResult
    {
        SaveOutcome outcome;
        juce::String failure;   ///< "Could not write to " + the user folder, with the reason when one shows
    };

    /** The document of a saved preset: the request's header (name and genre trimmed, a blank
        genre as "User"), author "User", the current macro names, and the current state's
        "params" and "extra" unchanged. Message thread. */
    juce::var savedPresetDocument (const TonvaleProcessor& processor, const SaveRequest& request);

    /** The file a preset of genre and name (both as saved) goes to: the user preset folder /
        genre / name + ".tvlpreset", each made a safe file name. When that file holds anything
        but a preset of this genre and name (names that differ only in characters a file name
        cannot hold, or beyond its length, give one safe name), the first of name + " (2)",
        " (3)" and so on that is free or holds this preset, so a save never replaces another
        preset. The empty file when 1000 candidates are taken. Message thread; blocks on I/O. */
    juce::File userPresetFile (const juce::String& genre, const juce::String& name);

    /** Saves the current sound as a user preset: writes its document (LF line ends) through a
        checked temporary file into userPresetFile, replacing an earlier save of the same genre
        and name, then rescans the library,
        makes the saved header current with the first entry of that name and genre, and
        announces it. A path outside the user folder, a folder that cannot be made or a failed
        write changes nothing and says so. Message thread; blocks on I/O. */
    SaveResult saveUserPreset (TonvaleProcessor& processor, const SaveRequest& request);
}
