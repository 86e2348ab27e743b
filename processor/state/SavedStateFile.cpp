/*
 * Turns the outcome of a bounded file read into bytes or a message, and passes the bytes on to the
 * processor. A non-empty error marks a failed read, so loadSavedStateFile tests it before it
 * touches the processor.
 */
#include "processor/state/SavedStateFile.h"

#include "processor/PluginProcessor.h"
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
            // Shifting right by 20 turns bytes into MB: 16 * 1024 * 1024 is shown as 16.
            return { {}, "This file is larger than " + juce::String ((int) (SavedStateText::kMaxBytes >> 20))
                             + " MB, too large to be a saved state." };

        case BoundedFileRead::Outcome::notRegular:
        case BoundedFileRead::Outcome::unreadable:
            break;
    }

    // The framework's own words for a state file it cannot read.
    return { {}, "Couldn't read from the specified file!" };
}

juce::String loadSavedStateFile (TonvaleProcessor& processor, const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto read = readSavedStateFile (file);

    if (read.error.isNotEmpty())
        return read.error;

    processor.setStateInformation (read.bytes.getData(), (int) read.bytes.getSize());
    // setStateInformation returns nothing, so the processor is asked afterwards whether it
    // refused.
    return processor.lastRestoreRefused() ? file.getFileName() + " is not a saved sound" : juce::String();
}
