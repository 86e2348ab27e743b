#include "ui/views/WriteFailure.h"

#include <unistd.h>

namespace ui
{
    namespace
    {
        /** The nearest of folder and its parents that exists, as a file or a folder. */
        juce::File nearestExisting (juce::File folder)
        {
            while (! folder.exists() && folder.getParentDirectory() != folder)
                folder = folder.getParentDirectory();

            return folder;
        }

        bool mayWriteIn (const juce::File& folder)
        {
            // Making an entry needs search permission on the folder as well as write permission.
            return access (folder.getFullPathName().toRawUTF8(), W_OK | X_OK) == 0;
        }
    }

    juce::String whyWriteFailed (const juce::File& target, juce::int64 numBytes)
    {
        // No path at all (every numbered name was taken) leaves nothing to look at.
        if (target == juce::File())
            return {};

        if (target.isDirectory())
            return target.getFullPathName() + " is a folder";

        const auto folder = target.getParentDirectory();
        const auto existing = nearestExisting (folder);

        if (! existing.isDirectory())
            return existing.getFullPathName() + " is a file, not a folder";

        if (! mayWriteIn (existing))
            return "permission denied in " + existing.getFullPathName();

        if (existing != folder)
            return "the folder " + folder.getFullPathName() + " does not exist";

        if (folder.getBytesFreeOnVolume() < numBytes)
            return "the disk is full";

        return {};
    }

    juce::String writeFailedMessage (const juce::String& what, const juce::File& target, juce::int64 numBytes)
    {
        const auto reason = whyWriteFailed (target, numBytes);
        return "Could not write " + what + (reason.isEmpty() ? juce::String() : ": " + reason);
    }
}
