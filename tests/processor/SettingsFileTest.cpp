/*
 * Opens a SettingsFile on prepared contents of one folder and checks three things: what it reports
 * through lostLastSound, which values it still offers, and what lies on disk afterwards. A damaged
 * sound costs the sound alone, an unreadable file is moved aside whole, and a path that is no
 * regular file is left as it was. What was saved is often read back through a separate
 * juce::PropertiesFile or XML parse, so that the checks see the disk and not the values in memory.
 */
#include "processor/app/SettingsFile.h"
#include "processor/state/SavedStateText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
    // The length is given by hand: the JSON text has 26 characters, and the terminating zero stays
    // out of the encoding.
    const juce::String intactSound = juce::MemoryBlock ("{\"format\":\"tonvale-state\"}", 26).toBase64Encoding();

    /** A settings file as the framework writes it, with the given saved sound. */
    juce::String settingsWith (const juce::String& sound, const juce::String& outputMask = "11")
    {
        // The sound goes into the attribute unescaped, so a damaged sound passed in must still
        // leave the XML well formed. Otherwise the test would reach the handling of unreadable
        // files instead.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
               "  <VALUE name=\"filterState\" val=\"" + sound + "\"/>\n"
               "  <VALUE name=\"windowX\" val=\"120\"/>\n"
               "  <VALUE name=\"audioSetup\">\n"
               "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioDeviceOutChans=\"" + outputMask + "\"/>\n"
               "  </VALUE>\n"
               "</PROPERTIES>\n";
    }

    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        // The result is not looked at: a missing file gives an empty block, which then differs
        // from the expected bytes.
        file.loadFileAsData (bytes);
        return bytes;
    }

    std::string pathOf (const juce::File& file)
    {
        return file.getFullPathName().toStdString();
    }
}

// Gives each test a folder of its own, with the settings path, the path for files set aside, and
// options that lead the framework to the same place.
class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        // An absolute path as folder name replaces the user's usual settings location, so the
        // tests stay inside their own folder.
        o.folderName = folder.getFullPathName();
        return o;
    }

    juce::File path() const   { return folder.getChildFile ("Quenvar.settings"); }
    juce::File aside() const  { return folder.getChildFile ("Quenvar.unreadable.settings"); }

    /** Starts from a folder holding only a settings file of these bytes. */
    void startWith (const juce::MemoryBlock& bytes)
    {
        // Clearing the folder also removes a file set aside by an earlier case, which would
        // otherwise satisfy the next one. A failed ASSERT leaves only this helper, not the test
        // that called it.
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory().wasOk());
        ASSERT_TRUE (path().replaceWithData (bytes.getData(), bytes.getSize()));
    }

    // juce::PropertiesFile is a timer and a change broadcaster, both of which rely on JUCE's
    // message manager, so this must outlive the settings a test opens.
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
    // Compared byte for byte, so even a rewrite with the same values in another layout would show.
    EXPECT_EQ (contentOf (path()), text);
    EXPECT_FALSE (aside().exists());
}

TEST_F (SettingsFileTest, ADamagedSoundIsSetAsideAndTheRestKept)
{
    const auto data = intactSound.fromFirstOccurrenceOf (".", false, false);

    struct Case { const char* what; juce::String sound; };
    // Each case spoils the sound inside well-formed XML. Its 26 bytes need 35 characters, so
    // dropping two leaves 33, too few for the stated size.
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
        // The copy set aside is the complete original file, including the values that were kept.
        EXPECT_EQ (contentOf (aside()), text);
        EXPECT_FALSE (settings.getValues().containsKey ("filterState"));
        EXPECT_EQ (settings.getValues().getIntValue ("windowX"), 120);

        // What was kept is on disk again at once, without the damaged sound.
        const auto rewritten = juce::parseXML (path());
        // parseXML returns null for a missing or malformed file, hence the ASSERT before the
        // lookups. The settings object is still alive and write() was not called, so opening alone
        // must have produced this file.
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
    // Here the document as a whole is at fault, not one value, so nothing is picked out of it,
    // even where a windowX can be seen in the text.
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
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        startWith (c.bytes);

        SettingsFile settings (options());

        EXPECT_TRUE (settings.lostLastSound());
        EXPECT_EQ (contentOf (aside()), c.bytes);
        // Empty in each case: no value of a file set aside whole finds its way into the new
        // settings.
        EXPECT_TRUE (settings.getValues().getAllProperties().getAllKeys().isEmpty());

        // The settings go on in a fresh file.
        settings.getValues().setValue ("windowX", 7);
        EXPECT_TRUE (settings.write());
        // A second PropertiesFile reads the value from disk, independent of the object that wrote
        // it.
        EXPECT_EQ (juce::PropertiesFile (options()).getIntValue ("windowX"), 7);
    }
}

TEST_F (SettingsFileTest, AFileLargerThanTheBoundIsSetAsideUnread)
{
    ASSERT_TRUE (path().create().wasOk());
    // resize_file needs an existing file, hence the create above. One byte past the bound is the
    // smallest size to be refused.
    std::filesystem::resize_file (pathOf (path()), SettingsFile::kMaxFileBytes + 1);

    SettingsFile settings (options());

    EXPECT_TRUE (settings.lostLastSound());
    // The size is enough to recognise the file, without loading it into the test.
    EXPECT_EQ (aside().getSize(), (juce::int64) SettingsFile::kMaxFileBytes + 1);
    // The file was moved, not copied, and opening put no fresh one in its place.
    EXPECT_FALSE (path().exists());
}

TEST_F (SettingsFileTest, APathThatIsNoRegularFileIsNeverOpenedNorWritten)
{
    struct Case { const char* what; std::function<bool (const std::string&)> make; };
    const Case cases[] = {
        { "a named pipe", [] (const std::string& p) { return ::mkfifo (p.c_str(), 0600) == 0; } },
        { "a folder", [] (const std::string& p) { return std::filesystem::create_directory (p); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory().wasOk());
        const auto p = pathOf (path());
        ASSERT_TRUE (c.make (p));
        // Noted so that a pipe or folder replaced by a regular file is noticed at the end.
        const auto typeBefore = std::filesystem::status (p).type();

        // Should the pipe be opened after all, a writer that comes and goes unblocks it, so the
        // test fails on time rather than hanging.
        std::atomic<bool> opened { false };
        // Waits up to 3 s for the constructor to return. Had it blocked on the pipe, it would be
        // let go only then, well past the 1 s allowed below. In the folder case the open for
        // writing simply fails.
        std::thread unblock ([&]
        {
            for (int i = 0; i < 300 && ! opened; ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));

            if (const int fd = ::open (p.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                ::close (fd);
        });

        const auto start = std::chrono::steady_clock::now();
        {
            SettingsFile settings (options());
            // Set right after construction, it stops the helper's waiting; the checks that follow
            // do not depend on that thread.
            opened = true;

            EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (1));
            EXPECT_TRUE (settings.lostLastSound());

            settings.getValues().setValue ("windowX", 7);
            // Writing is refused while the path is no regular file, but the value stays usable in
            // memory.
            EXPECT_FALSE (settings.write());
            EXPECT_EQ (settings.getValues().getIntValue ("windowX"), 7);
        }
        // The settings object has been destroyed by now, so the type check below also covers
        // whatever its destructor does. The join is needed before p and opened go out of scope.
        unblock.join();

        EXPECT_EQ (std::filesystem::status (p).type(), typeBefore);
        EXPECT_FALSE (aside().exists());
    }
}

TEST_F (SettingsFileTest, AnAbsentFileIsWrittenWhenSomethingChangedAndLeavesNoTemporaryFile)
{
    SettingsFile settings (options());
    EXPECT_FALSE (settings.lostLastSound());
    // Opening with nothing on disk creates no file; that waits for a change and a write.
    EXPECT_FALSE (path().exists());

    settings.getValues().setValue ("filterState", intactSound);
    EXPECT_TRUE (settings.write());

    EXPECT_EQ (juce::PropertiesFile (options()).getValue ("filterState"), intactSound);
    // The one child is the settings file itself; a temporary file left beside it would make two.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (SettingsFileTest, AnOutputMaskSelectingNothingIsMendedOnOpening)
{
    // A mask of "0" selects no output channel.
    startWith (bytesOf (settingsWith (intactSound, "0")));

    SettingsFile settings (options());

    EXPECT_FALSE (settings.lostLastSound());
    // Read from disk without a call to write(), so the mended mask was saved on opening.
    // getXmlValue gives null when the value is missing, hence the ASSERT.
    const auto setup = juce::PropertiesFile (options()).getXmlValue ("audioSetup");
    ASSERT_NE (setup, nullptr);
    EXPECT_EQ (setup->getStringAttribute ("audioDeviceOutChans"), "11");
    EXPECT_EQ (setup->getStringAttribute ("deviceType"), "JACK");
}
