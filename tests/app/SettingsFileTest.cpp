/*
 * Opens SettingsFile on real files in a temporary folder and checks what it reads, sets aside,
 * writes and reports. A typical test puts bytes at path(), constructs SettingsFile and then
 * compares the values in memory, the file on disk and the copy at aside(). Damage within one value
 * costs that value, while a file that cannot be parsed safely is set aside whole. Where the path
 * cannot be written, changes stay in memory and getKeepProblem gives the reason. Several results
 * are read back through juce::PropertiesFile, so that what was written is shown to be readable by
 * the framework.
 */
#include "FileBytes.h"
#include "MessagePump.h"
#include "ScopedFileSizeLimit.h"
#include "ScopedNoPermissionOverride.h"
#include "app/SettingsFile.h"
#include "app/SettingsKeepProblem.h"
#include "processor/state/SavedStateText.h"
#include "processor/state/SettingsXmlCheck.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
    // JUCE's own base64 form puts the byte count and a dot before the data. These 26 bytes are 208
    // bits, at six bits a character, so the text is "26." and 35 characters.
    const juce::String intactSound = juce::MemoryBlock ("{\"format\":\"tonvale-state\"}", 26).toBase64Encoding();

    /** A settings file as the framework writes it, with the given saved sound. */
    juce::String settingsWith (const juce::String& sound, const juce::String& outputMask = "11")
    {
        // Both arguments go in unescaped, so they must hold no quotes, ampersands or angle
        // brackets. The device set-up is a nested element here, not a val attribute; a later test
        // covers the attribute form.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
               "  <VALUE name=\"filterState\" val=\"" + sound + "\"/>\n"
               "  <VALUE name=\"windowX\" val=\"120\"/>\n"
               "  <VALUE name=\"audioSetup\">\n"
               "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioDeviceOutChans=\"" + outputMask + "\"/>\n"
               "  </VALUE>\n"
               "</PROPERTIES>\n";
    }

    std::string pathOf (const juce::File& file)
    {
        return file.getFullPathName().toStdString();
    }
}

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name and creates nothing, hence the createDirectory
        // after it.
        folder = juce::File::createTempFile ("settings");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    juce::PropertiesFile::Options options() const
    {
        juce::PropertiesFile::Options o;
        o.applicationName = "Quenvar";
        o.filenameSuffix = ".settings";
        // JUCE takes an absolute folder name as it stands, so the file lands in the test's folder
        // and not in the user's home.
        o.folderName = folder.getFullPathName();
        return o;
    }

    juce::File path() const   { return folder.getChildFile ("Quenvar.settings"); }
    juce::File aside() const  { return folder.getChildFile ("Quenvar.unreadable.settings"); }

    /** Starts from a folder holding only a settings file of these bytes. */
    void startWith (const juce::MemoryBlock& bytes)
    {
        // Deleting the folder first clears the set-aside copy of the case before, which could
        // otherwise satisfy this case's checks.
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory().wasOk());
        ASSERT_TRUE (path().replaceWithData (bytes.getData(), bytes.getSize()));
    }

    // Keeps JUCE's message manager alive for the whole test; the delayed write needs it, since its
    // timer fires from the message loop.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::File folder;
};

TEST_F (SettingsFileTest, AnIntactFileIsReadAsItIsAndNotRewritten)
{
    const auto text = bytesOf (settingsWith (intactSound));
    startWith (text);

    SettingsFile settings (options());

    EXPECT_FALSE (settings.lostLastSound());
    EXPECT_EQ (settings.getValues().getValue ("filterState"), intactSound);
    EXPECT_EQ (settings.getValues().getIntValue ("windowX"), 120);
    // The bytes are compared rather than the values, so even a rewrite with the same content but
    // other spacing would show.
    EXPECT_EQ (contentOf (path()), text);
    EXPECT_FALSE (aside().exists());
}

TEST_F (SettingsFileTest, ADamagedSoundIsSetAsideAndTheRestKept)
{
    // Cuts the "26." off, so that each row can put a false size, or none, before the same data.
    const auto data = intactSound.fromFirstOccurrenceOf (".", false, false);

    struct Case { const char* what; juce::String sound; };
    // In the row cut short the size still says 26 bytes, which take 208 bits, but the 33
    // characters left carry only 198.
    const Case cases[] = {
        { "a negative size", "-5." + data },
        { "a 3 GB claim", "3000000000." + data },
        { "a claim past the bound", juce::String (SavedStateText::kMaxBytes + 1) + "." + data },
        { "data cut short", intactSound.dropLastCharacters (2) },
        { "no size", data },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = bytesOf (settingsWith (c.sound));
        startWith (text);

        SettingsFile settings (options());

        EXPECT_TRUE (settings.lostLastSound());
        // The copy is the whole file as found, not just the damaged value, so nothing in it is
        // lost by the rewrite.
        EXPECT_EQ (contentOf (aside()), text);
        EXPECT_FALSE (settings.getValues().containsKey ("filterState"));
        EXPECT_EQ (settings.getValues().getIntValue ("windowX"), 120);

        // What was kept is on disk again at once, without the damaged sound.
        const auto rewritten = juce::parseXML (path());
        // No write() was called, so the file read here was saved by the constructor.
        ASSERT_NE (rewritten, nullptr);
        EXPECT_NE (rewritten->getChildByAttribute ("name", "windowX"), nullptr);
        EXPECT_NE (rewritten->getChildByAttribute ("name", "audioSetup"), nullptr);
        EXPECT_EQ (rewritten->getChildByAttribute ("name", "filterState"), nullptr);
    }
}

TEST_F (SettingsFileTest, AFileUnsafeOrUnreadableForTheFrameworkIsSetAsideWhole)
{
    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

    struct Case { const char* what; juce::MemoryBlock bytes; };
    // Some rows hold a perfectly readable windowX, yet nothing is salvaged from them: when the
    // structure is refused, the whole file goes. The last row counts one element past the bound,
    // since the root adds one to its kMaxElements values.
    const Case cases[] = {
        // The framework's reader recursed once per level until the stack overflowed.
        { "nested 100000 deep", bytesOf (header + "<PROPERTIES>" + juce::String::repeatedString ("<a>", 100000)
                                         + juce::String::repeatedString ("</a>", 100000) + "</PROPERTIES>") },
        // The framework's reader opens a file that a document type names, and would read it whole.
        { "a document type naming a file", bytesOf (header + "<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES/>") },
        { "malformed UTF-8", bytesOf (header + "<PROPERTIES><VALUE name=\"windowX\" val=\"1\"/></PROPERTIES>\xff") },
        { "no XML", bytesOf ("windowX = 120") },
        { "another document", bytesOf (header + "<SETTINGS><VALUE name=\"windowX\" val=\"1\"/></SETTINGS>") },
        { "unmatched tags", bytesOf (header + "<PROPERTIES><VALUE name=\"windowX\" val=\"1\"></PROPERTIES>") },
        // Escaped in a value, the nesting hid from the file's check, and the framework's reader
        // took minutes over the references before it overflowed the stack.
        { "a value nested 200000 deep", bytesOf (header + "<PROPERTIES><VALUE name=\"audioSetup\" val=\""
                                                 + juce::String::repeatedString ("&lt;a&gt;", 200000)
                                                 + juce::String::repeatedString ("&lt;/a&gt;", 200000) + "\"/></PROPERTIES>") },
        // The framework's one-line writer of a value read a null line ending and crashed.
        { "text in a value before nested elements", bytesOf (header + "<PROPERTIES><VALUE name=\"audioSetup\"><DEVICESETUP>x"
                                                             "<MIDIINPUT><MIDIINPUT/></MIDIINPUT></DEVICESETUP></VALUE></PROPERTIES>") },
        // The framework's store took minutes to add a million values, one search each.
        { "more values than the bound", bytesOf (header + "<PROPERTIES>" + juce::String::repeatedString ("<VALUE name=\"v\" val=\"1\"/>",
                                                                                                          SettingsXmlCheck::kMaxElements)
                                                 + "</PROPERTIES>") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        startWith (c.bytes);

        SettingsFile settings (options());

        EXPECT_TRUE (settings.lostLastSound());
        // Compared as bytes, because the row with malformed UTF-8 would not survive a round trip
        // through a string.
        EXPECT_EQ (contentOf (aside()), c.bytes);
        EXPECT_TRUE (settings.getValues().getAllProperties().getAllKeys().isEmpty());

        // The settings go on in a fresh file.
        settings.getValues().setValue ("windowX", 7);
        EXPECT_TRUE (settings.write());
        // A second reader, the framework's own, opens the file, which shows that the new value is
        // on disk and not just in memory.
        EXPECT_EQ (juce::PropertiesFile (options()).getIntValue ("windowX"), 7);
    }
}

TEST_F (SettingsFileTest, AFileLargerThanTheBoundIsSetAsideUnread)
{
    ASSERT_TRUE (path().create().wasOk());
    // Growing a file this way fills it with zero bytes, so the test gets a file one byte past the
    // bound without composing its content.
    std::filesystem::resize_file (pathOf (path()), SettingsFile::kMaxFileBytes + 1);

    SettingsFile settings (options());

    EXPECT_TRUE (settings.lostLastSound());
    EXPECT_EQ (aside().getSize(), (juce::int64) SettingsFile::kMaxFileBytes + 1);
    // The file was moved rather than copied, and no empty one was written in its place.
    EXPECT_FALSE (path().exists());
}

TEST_F (SettingsFileTest, APathThatIsNoFileIsNeverOpenedNorWrittenAndSaysWhy)
{
    struct Case { const char* what; std::function<bool (const std::string&)> make; const char* problem; bool lost; };
    // A pipe or a folder counts as a lost sound, since something stands where the settings should
    // be. A link that leads nowhere does not, as there was no file to lose. The broken link points
    // into a folder that does not exist, and the looping one names itself.
    const Case cases[] = {
        { "a named pipe", [] (const std::string& p) { return ::mkfifo (p.c_str(), 0600) == 0; }, "path is not a file", true },
        { "a folder", [] (const std::string& p) { return std::filesystem::create_directory (p); }, "path is a folder", true },
        { "a broken link", [] (const std::string& p) { return ::symlink ("gone/Quenvar.settings", p.c_str()) == 0; }, "link is broken", false },
        { "a looping link", [] (const std::string& p) { return ::symlink ("Quenvar.settings", p.c_str()) == 0; }, "link loops", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory().wasOk());
        const auto p = pathOf (path());
        ASSERT_TRUE (c.make (p));
        // symlink_status looks at the link itself. A status that followed it would find nothing
        // behind the broken link and could not tell whether the link is still there.
        const auto typeBefore = std::filesystem::symlink_status (p).type();

        // Should the pipe be opened after all, a writer that comes and goes unblocks it, so the
        // test fails rather than hanging. The writer's open finds a reader only where the read
        // blocked on the pipe: with none, a non-blocking open of a pipe for writing fails.
        std::atomic<bool> opened { false };
        std::atomic<bool> readerWasWaiting { false };
        std::thread unblock ([&]
        {
            // Waits at most 300 times 10 ms, about 3 s, and stops early once the constructor has
            // returned.
            for (int i = 0; i < 300 && ! opened; ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));

            // For the rows without a pipe this open fails as well: a folder cannot be opened for
            // writing, and neither link leads to a file. The flag can therefore be checked for
            // every row.
            if (const int fd = ::open (p.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            {
                readerWasWaiting = true;
                ::close (fd);
            }
        });

        {
            SettingsFile settings (options());
            // Set after the constructor returns, so the thread's long wait runs out only if
            // opening the settings blocked.
            opened = true;

            EXPECT_EQ (settings.lostLastSound(), c.lost);
            EXPECT_EQ (settings.getKeepProblem(), c.problem);

            settings.getValues().setValue ("windowX", 7);
            EXPECT_FALSE (settings.write());
            // The change is kept in memory although it could not be written, so the running
            // program goes on with it.
            EXPECT_EQ (settings.getValues().getIntValue ("windowX"), 7);
        }
        // The inner scope has ended, so the destructor has run too, and the checks below also
        // cover anything it did to the path.
        unblock.join();
        EXPECT_FALSE (readerWasWaiting) << "the pipe was opened and its read waited for a writer";

        EXPECT_EQ (std::filesystem::symlink_status (p).type(), typeBefore);
        // The entry made by the case is still alone: no copy was set aside and no temporary file
        // stayed behind.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }
}

TEST_F (SettingsFileTest, AFolderThatIsReadOnlyIsFoundOnOpeningAndLeftAsItWas)
{
    struct Case { const char* what; juce::String sound; bool lost; };
    const Case cases[] = {
        { "an intact file", intactSound, false },
        // It cannot be set aside, so it must not be overwritten either.
        { "a damaged sound", "-5." + intactSound.fromFirstOccurrenceOf (".", false, false), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = bytesOf (settingsWith (c.sound));
        startWith (text);
        // Only the folder loses its write permission, not the file in it. That is enough to stop a
        // new file from being created there and the old one from being renamed.
        ASSERT_TRUE (folder.setReadOnly (true, false));
        {
            // Permission bits do not bind root, which could write here regardless. The guard is
            // declared before settings and so outlives it, which keeps the destructor of settings
            // under the same conditions.
            const ScopedNoPermissionOverride asOrdinaryUser;
            SettingsFile settings (options());

            EXPECT_EQ (settings.lostLastSound(), c.lost);
            EXPECT_EQ (settings.getKeepProblem(), "folder is read-only");
            EXPECT_EQ (settings.getValues().getIntValue ("windowX"), 120);

            settings.getValues().setValue ("windowX", 7);
            EXPECT_FALSE (settings.write());
        }
        // Write access has to come back before the next round's startWith or TearDown can empty
        // the folder.
        ASSERT_TRUE (folder.setReadOnly (false, false));
        // Holds for the damaged row too: the bad sound was dropped from memory, but its only copy
        // on disk stays.
        EXPECT_EQ (contentOf (path()), text);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }
}

TEST_F (SettingsFileTest, AWriteCutShortLeavesTheOldFileWholeAndIsReportedOnceUntilOneSucceeds)
{
    const auto text = bytesOf (settingsWith (intactSound));
    startWith (text);
    SettingsFile settings (options());
    juce::StringArray reported;
    settings.onKeepProblem = [&] (const juce::String& reason) { reported.add (reason); };

    // 4096 bytes encode to 5462 characters, far more than the limit of 256 set below, so the write
    // is bound to fail partway.
    settings.getValues().setValue ("filterState", juce::MemoryBlock (4096, true).toBase64Encoding());
    {
        // As on a full disk: the temporary file cannot grow to the new settings' size.
        const ScopedFileSizeLimit limit (256);
        EXPECT_FALSE (settings.write());
        settings.getValues().setValue ("windowX", 8);
        // This second failure has the same reason as the first, and the list checked below must
        // still hold a single entry.
        EXPECT_FALSE (settings.write());
    }

    EXPECT_EQ (contentOf (path()), text);
    // The half-written temporary file was removed after the failure.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (reported, juce::StringArray ("file too large"));
    // The problem stays on record although the limit has been lifted, because no write has
    // succeeded since.
    EXPECT_EQ (settings.getKeepProblem(), "file too large");

    // Nothing is set again before this call. The changes whose write failed must still count as
    // pending, or the 8 would not reach the disk.
    EXPECT_TRUE (settings.write());
    EXPECT_TRUE (settings.getKeepProblem().isEmpty());
    EXPECT_EQ (juce::PropertiesFile (options()).getIntValue ("windowX"), 8);
}

TEST_F (SettingsFileTest, WhyAWriteFailedIsSaidInTheUsersWords)
{
    struct Case { int error; const char* reason; };
    // Different errors may share a reason when the user's remedy is the same: a full disk and a
    // used-up quota both read "disk full", and a read-only file system reads like a refused
    // access.
    const Case cases[] = {
        { ENOSPC, "disk full" },
        { EDQUOT, "disk full" },
        { EROFS, "folder is read-only" },
        { EACCES, "folder is read-only" },
        { EISDIR, "path is a folder" },
        { EIO, "input/output error" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reason);
        EXPECT_EQ (SettingsKeepProblem::describeError (c.error), c.reason);
    }
}

TEST_F (SettingsFileTest, ALinkedFileStaysALinkAndTheFileItPointsToIsWritten)
{
    const auto dotfiles = folder.getChildFile ("dotfiles");
    ASSERT_TRUE (dotfiles.createDirectory().wasOk());
    const auto target = dotfiles.getChildFile ("Quenvar.settings");
    ASSERT_TRUE (target.replaceWithText (settingsWith (intactSound)));
    // A relative target is resolved from the folder the link is in, so this one leads to the file
    // in dotfiles.
    ASSERT_EQ (::symlink ("dotfiles/Quenvar.settings", pathOf (path()).c_str()), 0);

    SettingsFile settings (options());
    EXPECT_TRUE (settings.getKeepProblem().isEmpty());
    EXPECT_EQ (settings.getValues().getValue ("filterState"), intactSound);

    settings.getValues().setValue ("windowX", 9);
    EXPECT_TRUE (settings.write());

    // Renaming a temporary file onto the link would replace the link with a plain file and leave
    // the target stale, so the write has to go to the target.
    EXPECT_TRUE (std::filesystem::is_symlink (pathOf (path())));
    EXPECT_EQ (juce::PropertiesFile (options()).getIntValue ("windowX"), 9);
    // No temporary file was left beside the target either.
    EXPECT_EQ (dotfiles.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (SettingsFileTest, ADeviceSetUpUnsafeToParseIsSetAsideWithTheFileAndTheRestKept)
{
    // Text in the value's attribute, escaped, escapes the check of the file's own structure.
    const auto escaped = [] (const juce::String& xml) { return xml.replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;"); };

    struct Case { const char* what; juce::String setup; };
    const Case cases[] = {
        { "a document type", escaped ("<!DOCTYPE DEVICESETUP SYSTEM \"/dev/zero\"><DEVICESETUP/>") },
        { "a tag left open", escaped ("<DEVICESETUP deviceType=\"JACK\"") },
        { "no XML", "JACK" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Here the set-up sits in the val attribute, where the outer document is well formed
        // whatever the value contains.
        const auto text = bytesOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"filterState\" val=\"" + intactSound
                                   + "\"/>\n  <VALUE name=\"audioSetup\" val=\"" + c.setup + "\"/>\n</PROPERTIES>\n");
        startWith (text);

        SettingsFile settings (options());

        // The flag speaks of the sound alone. A file can be set aside for another value while its
        // sound is kept.
        EXPECT_FALSE (settings.lostLastSound());
        EXPECT_EQ (contentOf (aside()), text);
        EXPECT_FALSE (settings.getValues().containsKey ("audioSetup"));
        EXPECT_EQ (settings.getValues().getValue ("filterState"), intactSound);

        // Read back while settings is still open and without a write(), so the constructor saved
        // the file without the set-up.
        const juce::PropertiesFile rewritten (options());
        EXPECT_EQ (rewritten.getValue ("filterState"), intactSound);
        EXPECT_FALSE (rewritten.containsKey ("audioSetup"));
    }
}

TEST_F (SettingsFileTest, WritesTheFileByteForByteAsTheFrameworkDid)
{
    // The ampersand here, and the accent and angle brackets in the path below, make both writers
    // go through their escaping and encoding, where a difference would be most likely to show.
    const auto setup = juce::parseXML ("<DEVICESETUP deviceType=\"JACK\"><MIDIINPUT name=\"a &amp; b\"/></DEVICESETUP>");
    // Takes the base class PropertySet, so the same calls in the same order fill both stores; a
    // different order could change the order in the file.
    const auto fill = [&] (juce::PropertySet& values)
    {
        values.setValue ("filterState", intactSound);
        values.setValue ("windowX", 120);
        values.setValue ("lastStateFile", juce::String::fromUTF8 ("/home/a/Caf\xc3\xa9 <1>.xml"));
        values.setValue ("audioSetup", setup.get());
    };

    SettingsFile settings (options());
    fill (settings.getValues());
    ASSERT_TRUE (settings.write());

    auto frameworkOptions = options();
    // Another application name gives the framework a file of its own in the same folder.
    frameworkOptions.applicationName = "Framework";
    juce::PropertiesFile framework (frameworkOptions);
    fill (framework);
    ASSERT_TRUE (framework.save());

    EXPECT_EQ (contentOf (path()), contentOf (frameworkOptions.getDefaultFile()));
}

TEST_F (SettingsFileTest, AnyChangeIsWrittenAfterTheDelayAndLeftoverTemporariesGoOnOpening)
{
    const auto leftover = folder.getChildFile (".Quenvar.settings.tmp");
    ASSERT_TRUE (leftover.replaceWithText ("<PROPERTIES>"));

    SettingsFile settings (options());
    // The constructor alone removed it; nothing has been written yet.
    EXPECT_FALSE (leftover.exists());

    settings.getValues().setValue ("windowX", 11);
    // A change only starts the delay and touches no file within setValue.
    EXPECT_FALSE (path().exists());
    // The timer fires only while messages are pumped. Ten delays is the longest wait, and pumping
    // ends as soon as the file appears.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return path().exists(); }, 10 * SettingsFile::kWriteDelayMilliseconds));
    EXPECT_EQ (juce::PropertiesFile (options()).getIntValue ("windowX"), 11);
}

TEST_F (SettingsFileTest, AnAbsentFileIsWrittenWhenSomethingChangedAndLeavesNoTemporaryFile)
{
    SettingsFile settings (options());
    EXPECT_FALSE (settings.lostLastSound());
    // Opening creates no file, so a run in which nothing changes leaves the folder empty.
    EXPECT_FALSE (path().exists());

    settings.getValues().setValue ("filterState", intactSound);
    EXPECT_TRUE (settings.write());

    EXPECT_EQ (juce::PropertiesFile (options()).getValue ("filterState"), intactSound);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (SettingsFileTest, AnOutputMaskSelectingNothingIsMendedOnOpening)
{
    // The mask "0" selects no channel, while the rest of the set-up is sound.
    startWith (bytesOf (settingsWith (intactSound, "0")));

    SettingsFile settings (options());

    EXPECT_FALSE (settings.lostLastSound());
    // The mended mask is read from disk, which shows that opening the file also saved the repair.
    const auto setup = juce::PropertiesFile (options()).getXmlValue ("audioSetup");
    ASSERT_NE (setup, nullptr);
    EXPECT_EQ (setup->getStringAttribute ("audioDeviceOutChans"), "11");
    EXPECT_EQ (setup->getStringAttribute ("deviceType"), "JACK");
}
