#include "processor/state/SavedStateFile.h"

#include "processor/library/BoundedFileRead.h"
#include "processor/state/SavedStateText.h"

SavedStateFile readSavedStateFile (const juce::File& file)
{
    auto read = readFileBounded (file, SavedStateText::kMaxBytes);

    switch (read.outcome)
    {
        case BoundedFileRead::Outcome::read:
            return { std::move (read.bytes), {} };

        case BoundedFileRead::Outcome::tooLarge:
            return { {}, "This file is larger than " + juce::String ((int) (SavedStateText::kMaxBytes >> 20))
                             + " MB, too large to be a saved state." };

        case BoundedFileRead::Outcome::notRegular:
        case BoundedFileRead::Outcome::unreadable:
            break;
    }

    // The framework's own words for a state file it cannot read.
    return { {}, "Couldn't read from the specified file!" };
}
