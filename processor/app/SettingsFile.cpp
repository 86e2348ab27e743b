/*
 * Opens the settings in stages, checking the raw bytes first, then whether the framework could
 * parse them, then the saved sound. A stage that fails sets the file aside, or leaves the settings
 * in memory when that cannot be done. A null file marks the memory-only state: getValues then
 * returns memoryOnly and write returns false.
 */
#include "processor/app/SettingsFile.h"

#include "processor/app/OutputChannelFallback.h"
#include "processor/library/BoundedFileRead.h"
#include "processor/library/SetAside.h"
#include "processor/state/SavedStateText.h"
#include "processor/state/SettingsXmlCheck.h"

#include <filesystem>
#include <system_error>

namespace
{
    /** What a look at the settings file's bytes found, before the framework reads them. */
    enum class FirstLook
    {
        absent,
        safe,         // a regular file the framework's reader can take
        notRegular,
        unsafe        // too large, unreadable, or unsafe for the framework's reader
    };

    FirstLook firstLookAt (const juce::File& path)
    {
        std::error_code error;

        if (! std::filesystem::exists (std::filesystem::path (path.getFullPathName().toStdString()), error))
            return FirstLook::absent;

        const auto read = readFileBounded (path, SettingsFile::kMaxFileBytes);

        if (read.outcome == BoundedFileRead::Outcome::notRegular)
            return FirstLook::notRegular;

        return read.outcome == BoundedFileRead::Outcome::read && SettingsXmlCheck::isSafe (read.bytes) ? FirstLook::safe
                                                                                                        : FirstLook::unsafe;
    }
}

SettingsFile::SettingsFile (const juce::PropertiesFile::Options& options)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto path = options.getDefaultFile();

    switch (firstLookAt (path))
    {
        case FirstLook::notRegular:
            lost = true;
            return;

        case FirstLook::unsafe:
            lost = true;

            // file is still null here, so returning leaves the settings in memory and the file on
            // disk unwritten.
            if (! setAside (path))
                return;

            break;

        case FirstLook::absent:
        case FirstLook::safe:
            break;
    }

    file = std::make_unique<juce::PropertiesFile> (options);

    if (! file->isValidFile())
        keepAside (path);

    if (getValues().containsKey (kSoundKey) && ! SavedStateText::isWhole (getValues().getValue (kSoundKey)))
    {
        keepAside (path);
        // keepAside may have switched the store, so getValues is asked again rather than its
        // earlier result reused.
        getValues().removeValue (kSoundKey);
    }

    if (auto setup = getValues().getXmlValue (kDeviceKey))
        if (selectFirstOutputsWhenNoneSelected (*setup))
            getValues().setValue (kDeviceKey, setup.get());

    // What was kept of a file set aside replaces it at once.
    write();
}

juce::PropertySet& SettingsFile::getValues() noexcept
{
    return file != nullptr ? *file : memoryOnly;
}

bool SettingsFile::write()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return file != nullptr && file->saveIfNeeded();
}

void SettingsFile::keepAside (const juce::File& path)
{
    lost = true;

    if (file == nullptr || setAside (path))
        return;

    // The values must be copied before the reset, since getValues returns memoryOnly from then on.
    memoryOnly = *file;
    file.reset();
}

void SettingsFile::keepRefusedSoundAside()
{
    // Without an open file keepAside returns before it uses the path, so an empty one will do.
    JUCE_ASSERT_MESSAGE_THREAD
    keepAside (file != nullptr ? file->getFile() : juce::File());
    // Removed only after keepAside, so that this acts on the store still in use.
    getValues().removeValue (kSoundKey);
    write();
}
