#pragma once

#include <juce_core/juce_core.h>

namespace ui
{
    /** Why a write of numBytes to target failed, in plain words read off the file system as it
        stands after the failure: the folder that does not exist, the file that stands where a
        folder should, the folder the user may not write in, a folder in the target's place or a
        disk without room. Empty when none of these shows, or target is no path. Message thread; blocks on I/O. */
    juce::String whyWriteFailed (const juce::File& target, juce::int64 numBytes);

    /** "Could not write " + what, followed by ": " and whyWriteFailed when that finds a reason. */
    juce::String writeFailedMessage (const juce::String& what, const juce::File& target, juce::int64 numBytes);
}
