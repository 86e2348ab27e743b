#pragma once

#include "app/StateAutosave.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <memory>

class SettingsFile;

/**
    The framework's standalone window with the application's ways in and out: its close button
    asks the application to quit (the one path every way out takes), the sound is saved a few
    seconds after it last changed, and the Options menu's "Load a saved state..." reads a
    bounded file. Message thread.
*/
class QuenvarWindow : public juce::StandaloneFilterWindow
{
public:
    /** Builds the processor, its editor and the audio set-up from settings, which must outlive
        the window, keeps a saved sound the processor refused aside, and starts saving the sound
        as it changes. */
    explicit QuenvarWindow (SettingsFile& settings);

    /** Stores the current sound in the settings, as the framework's host does at exit. */
    void storeSound();

    /** Says in the editor, until the next sound is loaded, that the last sound could not be
        restored. */
    void sayLastSoundLost();

    /** Says text in the preset bar's notice line, until the next sound is loaded. */
    void sayNotice (const juce::String& text);

    /** Asks the application to quit, as every way out does. */
    void closeButtonPressed() override;

private:
    /** The Options button: the framework's menu, its items handled here. */
    void buttonClicked (juce::Button*) override;
    void handleOptionsResult (int item);

    /** Asks for a state file and loads it, refusing one that is too large or no state, with a
        message that says so. */
    void askForStateToLoad();
    void loadStateFrom (const juce::FileChooser& chooser);

    /** The framework's reset, with the saving following the new processor. */
    void resetSound();

    /** Stores the sound and writes the settings. */
    void saveSound();
    void startAutosave();

    SettingsFile& settings;
    // Goes before the framework's window deletes the processor that it follows.
    std::unique_ptr<StateAutosave> autosave;
    std::unique_ptr<juce::FileChooser> stateChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenvarWindow)
};
