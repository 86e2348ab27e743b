#include "ui/views/SaveFlow.h"

#include "processor/PluginProcessor.h"
#include "processor/library/AtomicFileWrite.h"
#include "processor/state/JsonWriter.h"
#include "processor/state/StateDocument.h"
#include "ui/views/SafeFileName.h"

namespace ui
{
    namespace
    {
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
        return PresetLibrary::userFolder().getChildFile (safeFileName (genre)).getChildFile (safeFileName (name) + ".tvlpreset");
    }

    SaveOutcome saveUserPreset (TonvaleProcessor& processor, const SaveRequest& request)
    {
        JUCE_ASSERT_MESSAGE_THREAD

        const auto saved = cleaned (request);

        if (saved.name.isEmpty())
            return SaveOutcome::skipped;

        const auto text = JsonWriter::toMultiLine (savedPresetDocument (processor, saved), "\n");
        const auto file = userPresetFile (saved.genre, saved.name);

        if (! isInsideFolder (file, PresetLibrary::userFolder())
            || ! file.getParentDirectory().createDirectory().wasOk()
            || ! writeFileAtomically (file, text))
            return SaveOutcome::failed;

        processor.makeSavedPresetCurrent (saved.name, saved.genre, saved.category);
        return SaveOutcome::saved;
    }
}
