/*
 * Loads the settings through a chain of checks and writes them back after changes. Opening goes
 * from the path's type to the bytes, then to the sound and the device set-up, and a damaged file
 * is set aside before its values are dropped. Each change made through the property set marks the
 * settings and starts a timer, whose end calls the same write that can also be called directly.
 * The flag for settings held in memory only blocks every write.
 */
#include "app/SettingsFile.h"

#include "app/OutputChannelFallback.h"
#include "app/SettingsKeepProblem.h"
#include "processor/library/AtomicFileWrite.h"
#include "processor/library/BoundedFileRead.h"
#include "processor/library/SetAside.h"
#include "processor/state/SavedStateText.h"
#include "processor/state/SettingsDocument.h"
#include "processor/state/SettingsXmlCheck.h"

#include <filesystem>
#include <system_error>

namespace
{
    std::filesystem::path pathOf (const juce::File& file)
    {
        return std::filesystem::path (file.getFullPathName().toStdString());
    }
}

SettingsFile::SettingsFile (const juce::PropertiesFile::Options& options)
    : path (options.getDefaultFile()),
      values (options.ignoreCaseOfKeyNames, *this)
{
    JUCE_ASSERT_MESSAGE_THREAD
    removeLeftoverTemporaries (path);
    keepProblem = SettingsKeepProblem::findInPath (path);

    // Follows links: one that is broken or loops reads as no file, and its keep problem leaves it
    // unwritten, as it does a folder, pipe or device, which is never opened.
    std::error_code error;
    const auto type = std::filesystem::status (pathOf (path), error).type();

    if (error || type == std::filesystem::file_type::not_found)
        return;

    if (type != std::filesystem::file_type::regular)
    {
        lost = true;
        return;
    }

    if (! readValues())
    {
        lost = true;
        keepAside();
    }

    checkValues();

    // What was kept of a file set aside replaces it at once.
    write();
}

juce::PropertySet& SettingsFile::getValues() noexcept
{
    return values;
}

bool SettingsFile::write()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopTimer();

    if (memoryOnly)
        return false;

    // Lets callers write freely: without a change since the last success, nothing touches the
    // disk.
    if (! changed)
        return true;

    // Looked up again at each write, as the folder or link may have changed since the file was
    // opened.
    auto problem = SettingsKeepProblem::findInPath (path);

    if (problem.isEmpty())
    {
        std::error_code error;
        std::filesystem::create_directories (pathOf (path.getParentDirectory()), error);
        const auto writeError = error ? error.value()
                                      : writeFileAtomicallyReportingError (path, SettingsDocument::write (values.getAllProperties()));

        if (writeError != 0)
            problem = SettingsKeepProblem::describeError (writeError);
    }

    setKeepProblem (problem);
    // A failed write leaves the mark set, so the next call tries again; the timer itself is not
    // restarted here.
    changed = changed && problem.isNotEmpty();
    return problem.isEmpty();
}

bool SettingsFile::readValues()
{
    const auto read = readFileBounded (path, kMaxFileBytes);

    // The order matters: the size is bounded first, then the bytes are checked, and only then
    // parsed.
    if (read.outcome != BoundedFileRead::Outcome::read || ! SettingsXmlCheck::isSafe (read.bytes))
        return false;

    auto found = SettingsDocument::read (read.bytes);

    if (! found)
        return false;

    // Assigned straight to the underlying array, which bypasses propertyChanged, so that reading a
    // good file does not count as a change.
    values.getAllProperties() = std::move (*found);
    return true;
}

void SettingsFile::checkValues()
{
    if (values.containsKey (kSoundKey) && ! SavedStateText::isWhole (values.getValue (kSoundKey)))
    {
        lost = true;
        keepAside();
        values.removeValue (kSoundKey);
    }

    // The framework's host parses the set-up unchecked when it opens the device.
    if (values.containsKey (kDeviceKey))
    {
        if (auto setup = SettingsDocument::parseValue (values.getValue (kDeviceKey)))
        {
            if (selectFirstOutputsWhenNoneSelected (*setup))
                values.setValue (kDeviceKey, setup.get());
        }
        else
        {
            // Does nothing when the damaged sound has already had the file set aside. The lost
            // flag stays as it is, since it speaks of the sound only.
            keepAside();
            values.removeValue (kDeviceKey);
        }
    }
}

void SettingsFile::keepAside()
{
    if (setAsideDone || memoryOnly)
        return;

    setAsideDone = setAside (path).has_value();
    memoryOnly = ! setAsideDone;

    // A reason already found on the path is kept in preference to this one.
    if (memoryOnly && keepProblem.isEmpty())
        keepProblem = "file cannot be set aside";
}

void SettingsFile::markChanged()
{
    changed = true;
    // Restarts a running wait: changes at 0 s and 2 s give one write at 5 s.
    startTimer (kWriteDelayMilliseconds);
}

void SettingsFile::setKeepProblem (const juce::String& reason)
{
    const bool wasKept = keepProblem.isEmpty();
    keepProblem = reason;

    // Only the step from kept to not kept is reported: "disk full" twice, a success, then "disk
    // full" again makes two calls.
    if (reason.isNotEmpty() && wasKept && onKeepProblem != nullptr)
        onKeepProblem (reason);
}

void SettingsFile::timerCallback()
{
    write();
}

void SettingsFile::keepRefusedSoundAside()
{
    JUCE_ASSERT_MESSAGE_THREAD
    lost = true;
    // Must come before the removal and the write, which would otherwise replace the only copy of
    // the refused sound.
    keepAside();
    values.removeValue (kSoundKey);
    write();
}
