/*
 * Runs the save preset dialog: it derives starting values from the current preset, builds the
 * window, shows it modally and hands the entered values to a callback. The field names "name",
 * "genre" and "category" and the button result 1 link the building code to the reading code, so
 * they have to change together.
 */
#include "ui/views/SaveDialog.h"

#include "generator/Generator.h"
#include "ui/widgets/NeonAlertWindow.h"

namespace ui
{
    namespace
    {
        /** The ten sound categories: the generate menu's list without "Any". */
        juce::StringArray soundCategories()
        {
            juce::StringArray categories;

            // Keeps the generator's order, which the dialog's category ids are derived from.
            for (const auto& category : tvl::Generator::categories())
                if (category != "Any")
                    categories.add (juce::String::fromUTF8 (category.c_str()));

            return categories;
        }
    }

    // A preset called "Init" with no genre and an unlisted category is proposed as "My Preset",
    // "User" and "Bass". The category match is exact, case included.
    SaveRequest proposedSave (const TonvaleProcessor::PresetInfo& current)
    {
        return { current.name == "Init" ? juce::String ("My Preset") : current.name,
                 current.genre.isEmpty() ? juce::String ("User") : current.genre,
                 soundCategories().contains (current.category) ? current.category : juce::String ("Bass") };
    }

    std::unique_ptr<juce::AlertWindow> createSaveDialog (const SaveRequest& proposed)
    {
        auto dialog = std::make_unique<NeonAlertWindow> ("Save Preset",
                                                         "Saved to " + PresetLibrary::userFolder().getFullPathName(),
                                                         juce::MessageBoxIconType::NoIcon);
        dialog->addTextEditor ("name", proposed.name, "Name");
        dialog->addTextEditor ("genre", proposed.genre, "Genre");

        const auto categories = soundCategories();
        dialog->addComboBox ("category", categories, "Category");
        // Item ids start at 1 because 0 means no selection in a ComboBox, hence the + 1. A
        // category missing from the list has index -1 and so leaves the box unselected.
        dialog->getComboBoxComponent ("category")->setSelectedId (categories.indexOf (proposed.category) + 1,
                                                                  juce::dontSendNotification);

        dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
        dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        return dialog;
    }

    // Returns the texts as typed, neither trimmed nor made fit for a file name.
    SaveRequest readSaveDialog (const juce::AlertWindow& dialog)
    {
        const auto* category = dialog.getComboBoxComponent ("category");
        return { dialog.getTextEditorContents ("name"), dialog.getTextEditorContents ("genre"),
                 category != nullptr ? category->getText() : juce::String() };
    }

    // Returns at once; the answer arrives later through onSave, which must hold a callable.
    void launchSaveDialog (const TonvaleProcessor::PresetInfo& current, std::function<void (const SaveRequest&)> onSave)
    {
        JUCE_ASSERT_MESSAGE_THREAD

        auto* dialog = createSaveDialog (proposedSave (current)).release();

        // The modal manager owns the dialog from here and deletes it after this callback.
        dialog->enterModalState (true, juce::ModalCallbackFunction::create ([dialog, onSave = std::move (onSave)] (int result)
        {
            // Any other result, such as 0 from Cancel or Escape, ends the dialog without calling
            // onSave.
            if (result == 1)
                onSave (readSaveDialog (*dialog));
        }), true);
    }

    void showSaveFailedMessage (const juce::String& message)
    {
        showNeonMessage (juce::MessageBoxIconType::WarningIcon, "Save failed", message);
    }
}
