#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/**
    The application's settings (device set-up, window position, last sound), opened through
    checks of our own before the framework reads or decodes anything of them.

    A settings path that is no regular file (a FIFO, a device, a folder) is never opened: the
    settings then live in memory for the session and are never written. A file that is too
    large, unsafe for the framework's reader or unreadable to it, or whose saved sound is
    damaged, is set aside beside itself ("Quenvar.unreadable.settings") and the application
    goes on without its sound; where setting it aside fails, the settings live in memory only,
    so the file is never overwritten. Message thread.
*/
class SettingsFile
{
public:
    /** Largest settings file read: the largest saved sound, encoded, and room for the rest. */
    static constexpr size_t kMaxFileBytes = 32 * 1024 * 1024;

    /** Key of the saved sound, as the framework's standalone host names it. */
    static constexpr const char* kSoundKey = "filterState";

    /** Key of the device set-up, as the framework's standalone host names it. */
    static constexpr const char* kDeviceKey = "audioSetup";

    /** Opens the file that options name, through the checks. Blocks on I/O. */
    explicit SettingsFile (const juce::PropertiesFile::Options& options);

    /** The settings, from the file or kept in memory. */
    juce::PropertySet& getValues() noexcept;

    /** Writes the settings when anything changed since they were read or last written: to a
        temporary file beside the settings file, synced, then renamed over it, so that a write
        cut short leaves the previous file whole. False when that failed or the settings are
        kept in memory only. Blocks on I/O. */
    bool write();

    /** True when a saved sound may have been there but could not be restored. */
    bool lostLastSound() const noexcept { return lost; }

    /** For a saved sound whose contents the processor refused: sets the file aside as for a
        damaged sound, drops the sound and writes what is kept at once. Blocks on I/O. */
    void keepRefusedSoundAside();

private:
    /** Sets the opened file aside, so that the settings are written afresh; when that fails,
        goes on with them in memory, so that the file is never written over. */
    void keepAside (const juce::File& path);

    std::unique_ptr<juce::PropertiesFile> file;   // null when the settings are kept in memory
    juce::PropertySet memoryOnly;
    bool lost = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};
