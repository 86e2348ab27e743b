/*
 * Follows a saved sound that the processor will not take, first at the processor alone and then
 * with the settings file around it. The fixture captures one good state and builds damaged or
 * foreign blocks, and both tests loop over those blocks. In the second test the bytes travel from
 * a file on disk through SettingsFile and base64 decoding to the processor, and
 * keepRefusedSoundAside is called once the processor has reported the refusal.
 */
#include "FileBytes.h"
#include "ProcessorFixture.h"

#include "app/SettingsFile.h"
#include "processor/state/SavedStateText.h"

#include <vector>

namespace
{
    /** A settings file as the framework writes it, with the given saved sound. */
    juce::String settingsWith (const juce::String& sound)
    {
        // The sound goes in unescaped, which works because the base64 text holds no quotes,
        // ampersands or angle brackets.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
               "  <VALUE name=\"filterState\" val=\"" + sound + "\"/>\n"
               "  <VALUE name=\"windowX\" val=\"120\"/>\n"
               "  <VALUE name=\"audioSetup\">\n"
               "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioDeviceOutChans=\"11\"/>\n"
               "  </VALUE>\n"
               "</PROPERTIES>\n";
    }
}

class RefusedRestoreTest : public ProcessorFixture
{
protected:
    struct Case { const char* what; juce::MemoryBlock bytes; };

    /** Whole states of a sound away from Init, and damaged or foreign ones the processor must
        refuse. */
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        processor->apvts.getParameter ("master")->setValueNotifyingHost (0.25f);
        const auto state = processor->stateAsJson();
        sound = bytesOf (state);

        // One bit of the opening brace flipped, as a damaged disk or a stray edit does.
        auto flipped = sound;
        // An opening brace is 0x7B, so flipping the lowest bit gives 0x7A, the letter z, and the
        // text no longer begins as JSON.
        static_cast<char*> (flipped.getData())[0] ^= 1;

        juce::MemoryBlock noise (SavedStateText::kMaxBytes);
        // The fixed seed gives the same noise in each run. Its length is exactly kMaxBytes, so the
        // size alone is no ground for the settings file to drop it.
        juce::Random (7).fillBitsRandomly (noise.getData(), noise.getSize());

        refused = {
            { "a flipped bit", flipped },
            { "the state cut in half", bytesOf (state.substring (0, state.length() / 2)) },
            { "another document", bytesOf ("{\"format\":\"tonvale-marks\",\"favourites\":[]}") },
            { "the largest noise kept", noise },
        };
    }

    void restore (const juce::MemoryBlock& bytes)
    {
        processor->setStateInformation (bytes.getData(), (int) bytes.getSize());
    }

    juce::MemoryBlock sound;
    std::vector<Case> refused;
};

TEST_F (RefusedRestoreTest, TheProcessorReportsARefusedRestoreAndKeepsItsSound)
{
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        // A good restore clears the refusal left by the round before, so the flag read further
        // down belongs to this round's bytes.
        restore (sound);
        EXPECT_FALSE (processor->lastRestoreRefused());

        restore (c.bytes);
        EXPECT_TRUE (processor->lastRestoreRefused());
        // Comparing whole states shows that a refused restore applied no part of its bytes.
        EXPECT_EQ (bytesOf (processor->stateAsJson()), sound);
    }

    processor->setStateInformation (nullptr, 0);
    EXPECT_TRUE (processor->lastRestoreRefused());

    // A preset document is a sound too.
    restore (bytesOf ("{\"format\":\"tonvale-preset\",\"name\":\"Bare\"}"));
    EXPECT_FALSE (processor->lastRestoreRefused());
}

TEST_F (RefusedRestoreTest, ASavedSoundTheProcessorRefusesIsSetAsideAndDroppedAndTheRestKept)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quenvar";
    options.filenameSuffix = ".settings";
    options.folderName = home.getFullPathName();
    const auto path = options.getDefaultFile();
    const auto aside = path.getSiblingFile ("Quenvar.unreadable.settings");

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        // The rounds share one folder, and a copy left by the last round could pass for this
        // one's.
        aside.deleteFile();
        const auto original = bytesOf (settingsWith (c.bytes.toBase64Encoding()));
        ASSERT_TRUE (path.replaceWithData (original.getData(), original.getSize()));

        SettingsFile settings (options);
        // Its encoding adds up, so only the processor can tell.
        EXPECT_FALSE (settings.lostLastSound());

        // As the framework's standalone host restores it, then as the window answers a refusal.
        juce::MemoryBlock restored;
        ASSERT_TRUE (restored.fromBase64Encoding (settings.getValues().getValue (SettingsFile::kSoundKey)));
        restore (restored);
        ASSERT_TRUE (processor->lastRestoreRefused());
        settings.keepRefusedSoundAside();

        EXPECT_TRUE (settings.lostLastSound());
        EXPECT_EQ (contentOf (aside), original);
        EXPECT_FALSE (settings.getValues().containsKey (SettingsFile::kSoundKey));

        // Read while settings is still open and without a call to write(), so the file has to be
        // saved by the time keepRefusedSoundAside returns.
        const auto rewritten = juce::parseXML (path);
        ASSERT_NE (rewritten, nullptr);
        EXPECT_NE (rewritten->getChildByAttribute ("name", "windowX"), nullptr);
        EXPECT_NE (rewritten->getChildByAttribute ("name", "audioSetup"), nullptr);
        EXPECT_EQ (rewritten->getChildByAttribute ("name", "filterState"), nullptr);
    }
}
