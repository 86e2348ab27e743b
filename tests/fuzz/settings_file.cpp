// Any bytes as the settings file, read as the application starts: opened through our checks, its
// saved sound restored into the processor as the framework's host does (and set aside when the
// processor refuses it), then a block rendered from it, which must stay finite.
#include "FuzzProcessor.h"

#include "app/SettingsFile.h"
#include "processor/state/SavedStateText.h"

namespace
{
    juce::PropertiesFile::Options settingsOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Quenvar";
        options.filenameSuffix = ".settings";
        options.folderName = fuzzScratchFolder().getFullPathName();
        return options;
    }

    /** The framework's standalone host's restore, and the window's answer to a refusal. */
    void restoreSound (TonvaleProcessor& processor, SettingsFile& settings)
    {
        const auto text = settings.getValues().getValue (SettingsFile::kSoundKey);

        // The framework's decoder aborts on a size it cannot hold; the checks must never let
        // one through.
        if (settings.getValues().containsKey (SettingsFile::kSoundKey) && ! SavedStateText::isWhole (text))
            __builtin_trap();

        juce::MemoryBlock state;

        if (state.fromBase64Encoding (text) && state.getSize() > 0)
        {
            processor.setStateInformation (state.getData(), (int) state.getSize());

            if (processor.lastRestoreRefused())
                settings.keepRefusedSoundAside();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzProcessor();
    const auto options = settingsOptions();
    options.getDefaultFile().replaceWithData (data, size);

    {
        SettingsFile settings (options);
        restoreSound (processor, settings);
    }

    // The engine takes a restored sound whole when it is prepared.
    processor.setPlayConfigDetails (0, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    fuzzPlayNote (processor);

    // A file read as unreadable is moved aside; keep the folder small.
    for (const auto& aside : fuzzScratchFolder().findChildFiles (juce::File::findFiles, false, "Quenvar.unreadable*"))
        aside.deleteFile();

    return 0;
}
