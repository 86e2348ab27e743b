#pragma once

#include <juce_core/juce_core.h>

/**
    Why the settings cannot be kept, in the few words that end the preset bar's notice "Sound not
    kept: ...", whose line holds about 40 characters. Message thread.
*/
namespace SettingsKeepProblem
{
    /** The notice's first words, before the reason. */
    inline constexpr const char* kNoticeStart = "Sound not kept: ";

    /** What stands in the way of writing the settings file at path: a folder, pipe or device in
        its place, a link that is broken or loops, or a folder that is read-only; empty when
        nothing does. A missing file or folder is no problem: the write creates them. Looks only.
        Blocks on I/O. */
    juce::String findInPath (const juce::File& path);

    /** The reason for a write that failed with the system's error number: "disk full",
        "folder is read-only", or the system's own words. */
    juce::String describeError (int errorNumber);
}
