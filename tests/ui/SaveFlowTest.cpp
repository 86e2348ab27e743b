/*
 * Drives saving a user preset from the dialog down to the file on disk, and reads the file back to
 * check it. Some tests go through the main view's modal dialog, others call saveUserPreset
 * directly; both work on the fixture's processor and the same user folder. Closing a dialog takes
 * effect through the message queue, so pending messages are dispatched before results are checked.
 * After a successful save the library, the current preset and the browser must agree with the
 * file.
 */
#include "../processor/ScopedFileSizeLimit.h"
#include "EditorFixture.h"

#include "processor/library/PresetLibrary.h"
#include "ui/views/SaveDialog.h"
#include "ui/views/SaveFlow.h"

namespace
{
    /** The dialog or message box that is modal now, or null. */
    juce::AlertWindow* modalAlert()
    {
        // Index 0 is the frontmost modal component. The cast also gives null when that component
        // is not an AlertWindow.
        return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    }

    // Joins the two parts of a state that are compared as the sound, so that two states with
    // different names or authors can still be equal.
    juce::String paramsAndExtraOf (const juce::String& stateJson)
    {
        const auto state = juce::JSON::parse (stateJson);
        return juce::JSON::toString (state["params"], true) + juce::JSON::toString (state["extra"], true);
    }
}

/** Saves into the test's own user folder, emptied before and after each test. */
class SaveFlowTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // Emptied before the fixture starts, so that nothing set up there or later can meet
        // presets left by an interrupted run.
        PresetLibrary::userFolder().deleteRecursively();
        EditorFixture::SetUp();
        openEditor();
    }

    void TearDown() override
    {
        // A failed ASSERT leaves a test early, perhaps with a dialog still open. Closing one only
        // queues its callbacks, so messages are dispatched inside the loop, and a box that such a
        // callback opens is closed by the next pass.
        while (auto* alert = modalAlert())
        {
            alert->exitModalState (0);
            dispatchPendingMessages();
        }

        EditorFixture::TearDown();
        PresetLibrary::userFolder().deleteRecursively();
    }

    /** A sound with parameters, a drawn shape and an effect order of its own. */
    void makeASound()
    {
        setPlain (*processor, "flt_cutoff", 432.0f);
        setPlain (*processor, "osc_b_on", 0.0f);
        processor->setLfoPoints (2, { { 0.0f, 0.0f, 0.0f }, { 0.3f, 1.0f, 0.5f }, { 1.0f, -1.0f, 0.0f } });
        const int order[tvl::kNumFxModules] { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
        processor->setFxOrder (order);
    }

    /** Opens the dialog through the main view, types the fields given and presses result. */
    void saveThroughDialog (const ui::SaveRequest& typed, int result = 1)
    {
        mainView().showSaveDialog();
        auto* dialog = modalAlert();
        // A failed ASSERT here returns from this helper but not from the test that called it.
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("name")->setText (typed.name);
        dialog->getTextEditor ("genre")->setText (typed.genre);
        auto* category = dialog->getComboBoxComponent ("category");
        // The category is chosen by its text. One that the box does not list leaves the proposed
        // selection as it was.
        for (int i = 0; i < category->getNumItems(); ++i)
            if (category->getItemText (i) == typed.category)
                category->setSelectedItemIndex (i);

        dialog->exitModalState (result);
        // Runs the dialog's callback, so when this helper returns the save has been carried out
        // and an error box, if there is one, is already modal.
        dispatchPendingMessages();
    }
};

TEST (SaveDialog, ProposesTheCurrentPresetWithFallbacks)
{
    // The initialisers of current run name, genre, category. "Init" is not proposed as a name but
    // replaced by "My Preset", and an empty genre or an unlisted category gets its fallback.
    struct Case { TonvaleProcessor::PresetInfo current; const char* name; const char* genre; const char* category; };
    const Case cases[] {
        { { "Init", "", "", {} },             "My Preset", "User",   "Bass" },
        { { "Deep One", "Techno", "Lead", {} }, "Deep One",  "Techno", "Lead" },
        { { "Odd", "Dub", "lead", {} },       "Odd",       "Dub",    "Bass" },   // categories match exactly
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current.name);
        const auto proposed = ui::proposedSave (c.current);
        EXPECT_EQ (proposed.name, c.name);
        EXPECT_EQ (proposed.genre, c.genre);
        EXPECT_EQ (proposed.category, c.category);

        // The proposal must also survive the trip through the dialog's own fields, which shows
        // that they are filled and read back under the same names.
        const auto dialog = ui::createSaveDialog (proposed);
        const auto read = ui::readSaveDialog (*dialog);
        EXPECT_EQ (read.name, c.name);
        EXPECT_EQ (read.genre, c.genre);
        EXPECT_EQ (read.category, c.category);
    }
}

TEST_F (SaveFlowTest, TheDialogSavesAFileTheReaderTakesBackWholeAndTheBrowserListsIt)
{
    makeASound();
    mainView().showSaveDialog();
    auto* dialog = modalAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Preset");
    EXPECT_EQ (ui::readSaveDialog (*dialog).name, "My Preset");
    // Result 0 cancels. The user folder must not even exist afterwards: opening the dialog creates
    // nothing on disk.
    dialog->exitModalState (0);
    dispatchPendingMessages();
    EXPECT_FALSE (PresetLibrary::userFolder().exists());

    // A blank genre saves as "User"; a name that is no legal file name stays in the document.
    saveThroughDialog ({ "  Night/Drive?  ", "  ", "Pad" });

    // The blanks around the name are trimmed, and "/" and "?" are dropped for the file name alone.
    const auto file = PresetLibrary::userFolder().getChildFile ("User").getChildFile ("NightDrive.tvlpreset");
    ASSERT_TRUE (file.existsAsFile());
    // Read as raw bytes so that a carriage return would show up: the file must use plain line
    // feeds, with "format" as its first key.
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto text = bytes.toString();
    EXPECT_FALSE (text.containsChar ('\r'));
    EXPECT_TRUE (text.startsWith ("{\n  \"format\": \"tonvale-preset\",\n"));

    const auto document = juce::JSON::parse (text);
    EXPECT_EQ (document["name"].toString(), "Night/Drive?");
    EXPECT_EQ (document["genre"].toString(), "User");
    EXPECT_EQ (document["category"].toString(), "Pad");
    EXPECT_EQ (document["author"].toString(), "User");

    // A second processor loads the text, so the comparison cannot pass merely because the first
    // one still holds the sound.
    TonvaleProcessor reader;
    ASSERT_TRUE (reader.loadStateJson (text));
    EXPECT_EQ (paramsAndExtraOf (reader.stateAsJson()), paramsAndExtraOf (processor->stateAsJson()));

    // Saving makes the new preset current. The index counts in library.entries, and the browser's
    // filtered list holds the same kind of index.
    const auto index = processor->currentPresetIndex;
    ASSERT_GE (index, 0);
    const auto& entry = processor->library.entries[(size_t) index];
    EXPECT_EQ (entry.name, "Night/Drive?");
    EXPECT_FALSE (entry.factory);
    EXPECT_EQ (processor->presetInfo().name, "Night/Drive?");
    EXPECT_EQ (processor->presetInfo().category, "Pad");

    const auto& listed = mainView().getBrowser().getFiltered();
    EXPECT_NE (std::find (listed.begin(), listed.end(), index), listed.end());
}

TEST_F (SaveFlowTest, SavingUnderTheSameNameReplacesTheFileAndABlankNameSavesNothing)
{
    setPlain (*processor, "master", -10.0f);
    ASSERT_EQ (ui::saveUserPreset (*processor, { "Same", "Dub", "Bass" }).outcome, ui::SaveOutcome::saved);
    setPlain (*processor, "master", -20.0f);
    // The blanks around name and genre are trimmed first, so this is the same preset as above and
    // replaces its file, even though the category differs.
    ASSERT_EQ (ui::saveUserPreset (*processor, { " Same ", "Dub ", "Lead" }).outcome, ui::SaveOutcome::saved);

    const auto folder = PresetLibrary::userFolder().getChildFile ("Dub");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // No hidden file, such as a temporary one, may stay behind next to the preset.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0);
    const auto document = juce::JSON::parse (folder.getChildFile ("Same.tvlpreset"));
    // The level of the second save, which proves that the content was replaced and not just the
    // file kept.
    EXPECT_EQ ((double) document["params"]["master"], -20.0);
    EXPECT_EQ (document["category"].toString(), "Lead");

    // safeFileName would turn this name into "_", so the blank has to be noticed in the typed
    // name, before a file name is made of it.
    EXPECT_EQ (ui::saveUserPreset (*processor, { "   ", "Dub", "Bass" }).outcome, ui::SaveOutcome::skipped);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

// A file belongs to the preset whose name and genre stand in its document, not to whoever arrives
// at the same file name. "a/b" takes "ab.tvlpreset"; "ab" finds that file taken and gets "ab (2)";
// genre "D/ub" lands in the same folder but is another genre, so it gets "ab (3)". Saving either
// of the first two again finds its own file and replaces it.
TEST_F (SaveFlowTest, ANameWhoseFileHoldsAnotherPresetGetsANumberedFileAndItsOwnSavesReplaceIt)
{
    const auto folder = PresetLibrary::userFolder().getChildFile ("Dub");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("junk.tvlpreset").replaceWithText ("no preset"));
    // As long as a file name may get. Adding "1" or "2" makes 129 characters, and the cut removes
    // just the one that differs. The number " (2)" is added after the cut.
    const juce::String longName = juce::String::repeatedString ("x", 128);

    // Each save: what was typed, the file it must land in, and the master level it carries (none
    // at the default, -6 dB, which a state leaves out).
    struct Case { const char* name; juce::String typedName; const char* genre; juce::String file; float master; };
    // The cases build on each other: each one meets the files that the earlier ones left, so their
    // order matters.
    const Case cases[] {
        { "a first save",                          "a/b",           "Dub",  "ab.tvlpreset",        -1.0f },
        { "another name of the same file name",    "ab",            "Dub",  "ab (2).tvlpreset",    -2.0f },
        { "the second name again replaces its own", "ab",           "Dub",  "ab (2).tvlpreset",    -3.0f },
        { "the first name again replaces its own", "a/b",           "Dub",  "ab.tvlpreset",        -4.0f },
        { "another genre of the same folder",      "ab",            "D/ub", "ab (3).tvlpreset",    -5.0f },
        { "a file that holds no preset is kept",   "junk",          "Dub",  "junk (2).tvlpreset",  -9.0f },
        { "128 characters in common",              longName + "1",  "Dub",  longName + ".tvlpreset",      -7.0f },
        { "and the next differs after them",       longName + "2",  "Dub",  longName + " (2).tvlpreset", -8.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A different level in each case tells which save wrote the file that is read below.
        setPlain (*processor, "master", c.master);
        ASSERT_EQ (ui::saveUserPreset (*processor, { c.typedName, c.genre, "Bass" }).outcome, ui::SaveOutcome::saved);

        const auto document = juce::JSON::parse (folder.getChildFile (c.file));
        EXPECT_EQ (document["name"].toString(), c.typedName);
        EXPECT_EQ (document["genre"].toString(), c.genre);
        EXPECT_EQ ((double) document["params"]["master"], (double) c.master);
        ASSERT_GE (processor->currentPresetIndex, 0);
        // Compared by file, because two entries here are both named "ab" and a name would not tell
        // them apart.
        EXPECT_EQ (processor->library.entries[(size_t) processor->currentPresetIndex].file, folder.getChildFile (c.file));
    }

    EXPECT_EQ (folder.getChildFile ("junk.tvlpreset").loadFileAsString(), "no preset");
    // Three files for "ab", two for "junk" and two for the long names.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 7);

    // Six presets, each listed once from its own file.
    int numUserEntries = 0;
    for (const auto& entry : processor->library.entries)
        numUserEntries += entry.factory ? 0 : 1;
    // One fewer than the files, as the junk file is no preset and must not be listed.
    EXPECT_EQ (numUserEntries, 6);
}

TEST_F (SaveFlowTest, AFailedSaveShowsAnErrorAndLeavesTheOldFileAndTheCurrentPreset)
{
    ASSERT_EQ (ui::saveUserPreset (*processor, { "Keep", "Dub", "Bass" }).outcome, ui::SaveOutcome::saved);
    const auto file = PresetLibrary::userFolder().getChildFile ("Dub").getChildFile ("Keep.tvlpreset");
    const auto old = file.loadFileAsString();
    // Gives a current preset to compare with, so that a failed save that changed it would be
    // noticed.
    processor->loadPreset (5);
    const auto indexBefore = processor->currentPresetIndex;
    const auto nameBefore = processor->presetInfo().name;

    {
        SCOPED_TRACE ("write cut short, as on a full disk");
        // Too small for a preset document, so the write fails part of the way. The limit ends with
        // this block, before the files are checked.
        const ScopedFileSizeLimit limit (64);
        saveThroughDialog ({ "Keep", "Dub", "Lead" });
    }

    // The old text must be whole and alone in its folder: a write that fails may neither damage
    // the file it was to replace nor leave a partial one beside it.
    EXPECT_EQ (file.loadFileAsString(), old);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (processor->currentPresetIndex, indexBefore);
    EXPECT_EQ (processor->presetInfo().name, nameBefore);

    auto* box = modalAlert();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Save failed");
    EXPECT_EQ (box->getDescription(), "Save failed. Could not write to " + PresetLibrary::userFolder().getFullPathName());
    // Closed before the next save, so that the box found after it is the new one.
    box->exitModalState (0);
    dispatchPendingMessages();

    // A genre folder that cannot be made: a file stands in its place, and the message says so.
    const auto blocked = PresetLibrary::userFolder().getChildFile ("Blocked");
    // Creates a plain file under the genre's name, so no folder of that name can be made.
    ASSERT_TRUE (blocked.create().wasOk());
    saveThroughDialog ({ "Any", "Blocked", "Bass" });
    EXPECT_EQ (processor->currentPresetIndex, indexBefore);

    box = modalAlert();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getDescription(), "Save failed. Could not write to " + PresetLibrary::userFolder().getFullPathName() + ": "
                                          + blocked.getFullPathName() + " is a file, not a folder");
}
