/*
 * Carries the sound between the processor and the settings, and answers the Options menu. Saving
 * takes two steps: the framework's holder puts the processor's state into the settings' values in
 * memory, then the settings write themselves to disk. The autosave does both after each burst of
 * changes. It is tied to one processor, so it has to be replaced whenever the processor is.
 */
#include "app/QuenvarWindow.h"

#include "processor/PluginProcessor.h"
#include "app/SettingsFile.h"
#include "processor/state/SavedStateFile.h"
#include "ui/views/PluginEditor.h"

namespace
{
    // The framework's Options menu, item for item.
    enum OptionsItem
    {
        // Starts at 1 because a menu dismissed without a choice reports 0, which
        // handleOptionsResult ignores.
        audioSettings = 1,
        saveState,
        loadState,
        resetState
    };

    TonvaleProcessor& tonvaleProcessor (juce::AudioProcessor* processor)
    {
        // Holds because createPluginFilter, which builds the window's processor, returns a
        // TonvaleProcessor.
        auto* tonvale = dynamic_cast<TonvaleProcessor*> (processor);
        jassert (tonvale != nullptr);
        return *tonvale;
    }
}

QuenvarWindow::QuenvarWindow (SettingsFile& settingsToUse)
    : juce::StandaloneFilterWindow (juce::JUCEApplication::getInstance()->getApplicationName(),
                                    juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                    &settingsToUse.getValues(), false),
      settings (settingsToUse)
{
    // The framework's host has just restored the saved sound; one the processor refused is kept
    // aside before anything writes the settings over it.
    if (tonvaleProcessor (getAudioProcessor()).lastRestoreRefused())
        settings.keepRefusedSoundAside();

    startAutosave();
}

void QuenvarWindow::storeSound()
{
    JUCE_ASSERT_MESSAGE_THREAD
    pluginHolder->savePluginState();
}

void QuenvarWindow::sayLastSoundLost()
{
    sayNotice ("The last sound could not be restored");
}

void QuenvarWindow::sayNotice (const juce::String& text)
{
    // Without an open editor of this type the notice is dropped, not kept for later.
    if (auto* editor = dynamic_cast<TonvaleEditor*> (getAudioProcessor()->getActiveEditor()))
        editor->getMainView().getPresetBar().showNotice (text);
}

void QuenvarWindow::closeButtonPressed()
{
    juce::JUCEApplicationBase::getInstance()->systemRequestedQuit();
}

void QuenvarWindow::buttonClicked (juce::Button*)
{
    juce::PopupMenu menu;
    menu.addItem (audioSettings, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveState, TRANS ("Save current state..."));
    menu.addItem (loadState, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetState, TRANS ("Reset to default state"));

    // Returns at once; the choice comes later from the message loop, when the window may already
    // be deleted, hence the safe pointer.
    menu.showMenuAsync (juce::PopupMenu::Options(), [safe = juce::Component::SafePointer<QuenvarWindow> (this)] (int item)
    {
        if (safe != nullptr)
            safe->handleOptionsResult (item);
    });
}

void QuenvarWindow::handleOptionsResult (int item)
{
    switch (item)
    {
        case audioSettings: pluginHolder->showAudioSettingsDialog(); break;
        case saveState:     pluginHolder->askUserToSaveState(); break;
        case loadState:     askForStateToLoad(); break;
        case resetState:    resetSound(); break;
        default:            break;
    }
}

void QuenvarWindow::askForStateToLoad()
{
    // A member, because the chooser must stay alive until its asynchronous dialog answers.
    stateChooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"), pluginHolder->getLastFile());
    stateChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                               [safe = juce::Component::SafePointer<QuenvarWindow> (this)] (const juce::FileChooser& chooser)
                               {
                                   if (safe != nullptr)
                                       safe->loadStateFrom (chooser);
                               });
}

void QuenvarWindow::loadStateFrom (const juce::FileChooser& chooser)
{
    // A cancelled dialog gives an empty file.
    if (chooser.getResult() == juce::File())
        return;

    // Remembered even if loading fails, so the next dialog opens at the same place.
    pluginHolder->setLastFile (chooser);

    if (const auto error = loadSavedStateFile (tonvaleProcessor (getAudioProcessor()), chooser.getResult()); error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Error whilst loading"), error);
}

void QuenvarWindow::resetSound()
{
    // The autosave's destructor takes its listeners off the processor, so it must run while the
    // old one still exists, before the reset deletes it. A save still waiting is dropped with it.
    autosave.reset();
    resetToDefaultState();
    startAutosave();
}

void QuenvarWindow::saveSound()
{
    // Storing only changes the values in memory; writing now spares the settings' own 3 s wait.
    storeSound();
    settings.write();
}

void QuenvarWindow::startAutosave()
{
    // The processor is fetched anew on each start, since a reset has replaced it.
    autosave = std::make_unique<StateAutosave> (tonvaleProcessor (getAudioProcessor()), StateAutosave::kDelayMilliseconds,
                                                [this] { saveSound(); });
}
