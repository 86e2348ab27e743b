#include "ui/views/SaveFlow.h"

#include "processor/PluginProcessor.h"
#include "processor/library/AtomicFileWrite.h"
#include "processor/state/JsonWriter.h"
#include "processor/state/StateDocument.h"
#include "ui/views/SafeFileName.h"
#include "ui/views/WriteFailure.h"

#include <optional>

namespace ui
{
    namespace
    {
        // Far more presets of one safe name than anyone saves; past it a save fails rather than
        // reading on through the folder.
        constexpr int kMostNumberedFiles = 1000;

        /** The request as saved: trimmed, a blank genre as "User". */
        SaveRequest cleaned (const SaveRequest& request)
        {
            const auto genre = request.genre.trim();
            return { request.name.trim(), genre.isEmpty() ? juce::String ("User") : genre, request.category };
        }
    }

    juce::var savedPresetDocument (const TonvaleProcessor& processor, const SaveRequest& request)
    {
        const auto saved = cleaned (request);
        const auto state = juce::JSON::parse (processor.stateAsJson());
        const auto current = processor.presetInfo();
        const TonvaleProcessor::PresetInfo header { saved.name, saved.genre, saved.category, current.macroNames };

        return StateDocument::presetDocument (header, "User", state["params"], state["extra"]);
    }

    juce::File userPresetFile (const juce::String& genre, const juce::String& name)
    {
        const auto folder = PresetLibrary::userFolder().getChildFile (safeFileName (genre));
        const auto stem = safeFileName (name);
        std::optional<juce::File> firstFree;

        // Numbered files are taken in turn, so the search ends at the first number not taken;
        // an earlier save of this preset under a number is found before it.
        for (int number = 1; number <= kMostNumberedFiles; ++number)
        {
            const auto file = folder.getChildFile ((number == 1 ? stem : stem + " (" + juce::String (number) + ")") + ".tvlpreset");

            if (! file.exists() && ! file.isSymbolicLink())
            {
                if (! firstFree)
                    firstFree = file;

                if (number > 1)
                    break;

                continue;
            }

            if (const auto held = readPresetFile (file); held && held->name == name && held->genre == genre)
                return file;
        }

        return firstFree.value_or (juce::File());
    }

    SaveResult saveUserPreset (TonvaleProcessor& processor, const SaveRequest& request)
    {
        JUCE_ASSERT_MESSAGE_THREAD

        const auto saved = cleaned (request);

        if (saved.name.isEmpty())
            return { SaveOutcome::skipped, {} };

        const auto text = JsonWriter::toMultiLine (savedPresetDocument (processor, saved), "\n");
        const auto file = userPresetFile (saved.genre, saved.name);
        const auto folder = PresetLibrary::userFolder();

        if (! isInsideFolder (file, folder)
            || ! file.getParentDirectory().createDirectory().wasOk()
            || ! writeFileAtomically (file, text))
            return { SaveOutcome::failed, writeFailedMessage ("to " + folder.getFullPathName(), file, (juce::int64) text.getNumBytesAsUTF8()) };

        processor.makeSavedPresetCurrent (saved.name, saved.genre, saved.category);
        return { SaveOutcome::saved, {} };
    }
}
