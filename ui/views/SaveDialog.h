#pragma once

#include "processor/PluginProcessor.h"
#include "ui/views/SaveFlow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace ui
{
    /** What the dialog proposes for the current preset: its name ("My Preset" for "Init"), its
        genre ("User" when it has none) and its category when that is one of the ten, else
        "Bass". */
    SaveRequest proposedSave (const TonvaleProcessor::PresetInfo& current);

    /** The "Save Preset" dialog filled with proposed: "name" and "genre" fields, the ten
        categories in the "category" box, "Save" (result 1, Return) and "Cancel" (result 0,
        Escape), saying where presets go. Not yet shown. Message thread. */
    std::unique_ptr<juce::AlertWindow> createSaveDialog (const SaveRequest& proposed);

    /** The fields of a save dialog as they stand. */
    SaveRequest readSaveDialog (const juce::AlertWindow& dialog);

    /** Shows the save dialog for current without blocking; when the user picks "Save", onSave
        gets the fields, before the dialog is deleted. Message thread. */
    void launchSaveDialog (const TonvaleProcessor::PresetInfo& current, std::function<void (const SaveRequest&)> onSave);

    /** Tells the user, without blocking, that the save failed and message says why. */
    void showSaveFailedMessage (const juce::String& message);
}
