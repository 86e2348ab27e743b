#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

/**
    The application's settings (device set-up, window position, last sound), read and written
    through checks of our own: the framework neither decodes nor writes the file.

    A settings path that is no regular file (a FIFO, a device, a folder) is never opened. A file
    that is too large, unsafe for the framework's reader or unreadable to it, or whose saved sound
    or device set-up is damaged, is set aside beside itself ("Quenvar.unreadable.settings") and the
    application goes on without what was damaged; where setting it aside fails, the settings live
    in memory only, so the file is never overwritten. Every write replaces the file whole or
    leaves it as it was; what stands in the way of one (a full disk, a read-only folder, a broken
    link) is kept as the keep problem. Message thread.
*/
class SettingsFile : private juce::Timer
{
public:
    /** Largest settings file read: the largest saved sound, encoded, and room for the rest. */
    static constexpr size_t kMaxFileBytes = 32 * 1024 * 1024;

    /** Key of the saved sound, as the framework's standalone host names it. */
    static constexpr const char* kSoundKey = "filterState";

    /** Key of the device set-up, as the framework's standalone host names it. */
    static constexpr const char* kDeviceKey = "audioSetup";

    /** Time from a change of any setting to its write, as the framework's own settings waited. */
    static constexpr int kWriteDelayMilliseconds = 3000;

    /** Opens the file that options name, through the checks, and removes the temporary files an
        interrupted write left beside it. Blocks on I/O. */
    explicit SettingsFile (const juce::PropertiesFile::Options& options);

    /** The settings, from the file or kept in memory. */
    juce::PropertySet& getValues() noexcept;

    /** Writes the settings when anything changed since they were read or last written: to a
        temporary file beside the settings file (beside the file a link points to), synced and
        read back, then renamed over it, so that a write cut short leaves the previous file
        whole. False when that failed or the settings are kept in memory only. Blocks on I/O. */
    bool write();

    /** True when a saved sound may have been there but could not be restored. */
    bool lostLastSound() const noexcept { return lost; }

    /** Why the settings cannot be kept ("disk full", "folder is read-only", ...), found on opening
        or by the last write; empty when nothing stands in the way. */
    const juce::String& getKeepProblem() const noexcept { return keepProblem; }

    /** For a saved sound whose contents the processor refused: sets the file aside as for a
        damaged sound, drops the sound and writes what is kept at once. Blocks on I/O. */
    void keepRefusedSoundAside();

    /** Called with the reason when a write fails while the settings could be kept until then, so
        that a lasting failure is reported once, not at every write. */
    std::function<void (const juce::String& reason)> onKeepProblem;

private:
    /** The settings, marking each change for writing. */
    class Values : public juce::PropertySet
    {
    public:
        Values (bool ignoreCaseOfKeys, SettingsFile& fileToTell) : juce::PropertySet (ignoreCaseOfKeys), file (fileToTell) {}
        void propertyChanged() override { file.markChanged(); }

    private:
        SettingsFile& file;
    };

    /** Reads the file's values when they pass the checks; false when the file is damaged. */
    bool readValues();

    /** Drops the saved sound or the device set-up when damaged, and mends a set-up without
        outputs. */
    void checkValues();

    /** Sets the file aside once, so that the settings are written afresh; when that fails, keeps
        them in memory only, so that the file is never written over. */
    void keepAside();

    void markChanged();
    void setKeepProblem (const juce::String& reason);
    void timerCallback() override;

    const juce::File path;
    Values values;
    juce::String keepProblem;
    bool changed = false;
    bool setAsideDone = false;
    bool memoryOnly = false;
    bool lost = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};
