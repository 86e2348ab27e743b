/*
 * Starts and ends the standalone application, and joins three owned objects: the signal catcher,
 * the settings and the window. The settings are opened first because the window keeps a reference
 * to them. Problems found while both are built are said afterwards, when there is a window to say
 * them in. Later ones arrive through a callback that lives only as long as the window.
 */
#include "app/QuenvarApplication.h"

#include "app/SettingsKeepProblem.h"

namespace
{
    /** Where the framework's standalone host keeps its settings: ~/.config/Quenvar.settings. */
    juce::PropertiesFile::Options settingsOptions (const juce::String& applicationName)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = applicationName;
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
        return options;
    }
}

const juce::String QuenvarApplication::getApplicationName()       { return JucePlugin_Name; }
const juce::String QuenvarApplication::getApplicationVersion()    { return JucePlugin_VersionString; }
bool QuenvarApplication::moreThanOneInstanceAllowed()             { return true; }
void QuenvarApplication::anotherInstanceStarted (const juce::String&) {}

void QuenvarApplication::initialise (const juce::String&)
{
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });
    settings = std::make_unique<SettingsFile> (settingsOptions (getApplicationName()));
    window = std::make_unique<QuenvarWindow> (*settings);
    window->setVisible (true);

    if (settings->lostLastSound())
        window->sayLastSoundLost();

    if (settings->getKeepProblem().isNotEmpty())
        sayCannotKeep (settings->getKeepProblem());

    // Set only now, since the callback needs the window; a problem found earlier was read from
    // getKeepProblem above.
    settings->onKeepProblem = [this] (const juce::String& reason) { sayCannotKeep (reason); };
}

void QuenvarApplication::shutdown()
{
    window->storeSound();
    // The write below can still report a problem, and the callback would then reach for a window
    // that is gone.
    settings->onKeepProblem = nullptr;
    window = nullptr;
    settings->write();
}

void QuenvarApplication::sayCannotKeep (const juce::String& reason)
{
    window->sayNotice (SettingsKeepProblem::kNoticeStart + reason);
}

void QuenvarApplication::systemRequestedQuit()
{
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, []
        {
            // Looked up again, as the application may have ended within the 100 ms.
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }
    else
    {
        quit();
    }
}

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new QuenvarApplication();
}
