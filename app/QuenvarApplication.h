#pragma once

#include "app/QuenvarWindow.h"
#include "app/QuitSignals.h"
#include "app/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    The application: the framework's standalone host with its settings read through our checks
    and one way out. The window's close button, SIGINT, SIGTERM and SIGHUP all ask systemRequestedQuit,
    and every quit ends in shutdown, which stores the sound, the window position and the audio
    set-up and writes the settings file. Message thread.
*/
class QuenvarApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void anotherInstanceStarted (const juce::String&) override;

    /** Catches the quit signals, opens the settings, shows the window and says so when the last
        sound could not be restored or the settings cannot be kept. */
    void initialise (const juce::String&) override;

    /** Stores the sound, closes the window, which stores its position and the audio set-up,
        then writes the settings. */
    void shutdown() override;

    /** Quits; open modal windows are dismissed first and the request repeated 100 ms later. */
    void systemRequestedQuit() override;

private:
    /** Says in the preset bar why the settings cannot be kept. */
    void sayCannotKeep (const juce::String& reason);

    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<QuenvarWindow> window;
};
