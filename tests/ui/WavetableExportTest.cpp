/*
 * Writes and reads real WAV files through the editor's export and import handlers, and checks the
 * bytes on disk, the tables that come back and the alerts shown on failure. The tests work in a
 * TempFolder that goes away with them, and chunk picks parts out of a RIFF file so that the format
 * is checked without the import code. An alert has to be dismissed before the next step, because
 * shownAlert reports whichever window is modal.
 */
#include "WavetableEditorFixture.h"
#include "../processor/ScopedFifo.h"
#include "../processor/ScopedFileSizeLimit.h"

#include "engine/wavetable/WavetableImport.h"
#include "ui/views/WavetableExport.h"

namespace
{
    /** A fresh folder, removed with everything in it afterwards. */
    struct TempFolder
    {
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }

        juce::File folder = juce::File::createTempFile ("table-export");
    };

    /** The body of chunk id of a RIFF file, empty when it has none. */
    juce::MemoryBlock chunk (const juce::MemoryBlock& file, const char* id)
    {
        // The stream reads the caller's block without copying it, which is fine as it does not
        // outlive this call.
        juce::MemoryInputStream in (file, false);
        // Skips the 12-byte RIFF header: "RIFF", the file size and "WAVE".
        in.setPosition (12);

        // A chunk header takes 8 bytes, four of name and four of size, so fewer than that left
        // means the end.
        while (in.getNumBytesRemaining() >= 8)
        {
            char name[5] {};
            in.read (name, 4);
            // Going through uint32 keeps a size of 2 GB or more from being sign-extended into a
            // huge size_t.
            const auto size = (size_t) (juce::uint32) in.readInt();

            if (juce::String (name) == id)
            {
                juce::MemoryBlock body;
                in.readIntoMemoryBlock (body, (ssize_t) size);
                return body;
            }

            // RIFF pads chunks to an even length without counting the pad byte in the size: a body
            // of 5 bytes takes 6.
            in.skipNextBytes ((juce::int64) (size + (size & 1)));
        }

        return {};
    }
}

using WavetableExportTest = WavetableEditorFixture;

TEST_F (WavetableExportTest, ExportWritesMonoFloatFramesBackToBackThatImportFrameForFrame)
{
    TempFolder temp;
    auto table = sineTable (4);
    tvl::wtimport::normalise (table);   // as the import leaves a table, so the two compare
    processor->setUserTable (0, table);
    auto& tableEditor = openTableEditor (0);
    const auto file = temp.folder.getChildFile ("Four.wav");

    tableEditor.exportHandler() (file);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (juce::String ((const char*) bytes.getData(), 4), "RIFF");
    EXPECT_EQ (juce::String ((const char*) bytes.getData() + 8, 4), "WAVE");

    const auto format = chunk (bytes, "fmt ");
    ASSERT_GE (format.getSize(), 16u);
    juce::MemoryInputStream fields (format, false);
    EXPECT_EQ (fields.readShort(), 3);        // IEEE float
    EXPECT_EQ (fields.readShort(), 1);        // channels
    EXPECT_EQ (fields.readInt(), 44100);
    // Passes over the byte rate (4 bytes) and the block alignment (2) to reach the bits per
    // sample.
    fields.skipNextBytes (6);
    EXPECT_EQ (fields.readShort(), 32);

    const auto data = chunk (bytes, "data");
    // Four frames of 2048 samples, 4 bytes each.
    ASSERT_EQ (data.getSize(), 8192u * 4u);
    const auto* samples = static_cast<const float*> (data.getData());
    // 2047 and 2048 lie either side of the first frame boundary, where a gap or header between
    // frames would show. 5000 is sample 904 of frame 2, and 8191 is the very last.
    for (int k : { 0, 2047, 2048, 5000, 8191 })
        EXPECT_EQ (samples[k], table.frames[(size_t) k / 2048][(size_t) k % 2048]) << k;

    juce::String message;
    // Imports into a different oscillator from the one exported, so the frames can only have come
    // from the file.
    ASSERT_TRUE (processor->importWavetable (2, file, message)) << message;
    const auto& imported = processor->userTables[2];
    EXPECT_EQ (imported.name, "Four");
    ASSERT_EQ (imported.frames.size(), 4u);
    for (size_t f = 0; f < 4; ++f)
        for (size_t k = 0; k < 2048; k += 7)
            ASSERT_NEAR (imported.frames[f][k], table.frames[f][k], 1.0e-6f) << f << ", " << k;   // the import's mean removal
}

TEST_F (WavetableExportTest, ExportReplacesALongerFileWholeOrReportsAndKeepsIt)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("Old.wav");
    const juce::MemoryBlock old (100000, true);
    ASSERT_TRUE (file.replaceWithData (old.getData(), old.getSize()));

    processor->setUserTable (0, sineTable (1));
    auto& tableEditor = openTableEditor (0);

    {
        SCOPED_TRACE ("a write cut short, as on a full disk");
        // The limit of 100100 bytes lies below the 131072 bytes of samples in 16 frames, so the
        // write starts and then fails. It is lifted at the end of this block, before the export
        // that must succeed.
        const ScopedFileSizeLimit limit (old.getSize() + 100);
        processor->setUserTable (0, sineTable (16));   // 128 KB of samples
        // The editor keeps the copy from its last opening, so it has to be opened again to pick up
        // the new table.
        tableEditor.open (0);
        tableEditor.exportHandler() (file);
    }

    auto* alert = shownAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Export failed");
    EXPECT_EQ (alert->getDescription(), "Export failed. Could not write Old.wav");   // title and message
    dismiss (*alert);

    juce::MemoryBlock kept;
    ASSERT_TRUE (file.loadFileAsData (kept));
    // The old content must survive byte for byte, which rules out truncating or overwriting the
    // target before the new data is complete.
    EXPECT_EQ (kept, old);

    processor->setUserTable (0, sineTable (1));
    tableEditor.open (0);
    tableEditor.exportHandler() (file);
    EXPECT_EQ (shownAlert(), nullptr);

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // One frame is far shorter than the old 100000 bytes, so comparing the whole file also shows
    // that no old tail is left.
    EXPECT_EQ (written, ui::wavetableWavBytes (sineTable (1)));
    // Only Old.wav may remain: neither the failed export nor the good one leaves a temporary file
    // beside it.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (WavetableExportTest, ExportMakesAMissingFolderAndAFailedOneSaysWhy)
{
    TempFolder temp;
    processor->setUserTable (0, sineTable (2));
    auto& tableEditor = openTableEditor (0);

    // A fresh home has no Music folder; the proposed file lies in it.
    const auto missing = temp.folder.getChildFile ("Music").getChildFile ("Tables").getChildFile ("Two.wav");
    // Two levels of folder are missing here, Music and Tables, so making only the direct parent
    // would not be enough.
    tableEditor.exportHandler() (missing);
    EXPECT_EQ (shownAlert(), nullptr);

    juce::MemoryBlock written;
    ASSERT_TRUE (missing.loadFileAsData (written));
    EXPECT_EQ (written, ui::wavetableWavBytes (sineTable (2)));

    const auto notes = temp.folder.getChildFile ("notes");
    // A plain file now holds the name that the export needs for its folder, so the folder cannot
    // be made and the alert has to give that reason.
    ASSERT_TRUE (notes.replaceWithText ("a file where a folder should be"));
    tableEditor.exportHandler() (notes.getChildFile ("Two.wav"));

    auto* alert = shownAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getDescription(), "Export failed. Could not write Two.wav: " + notes.getFullPathName() + " is a file, not a folder");
    dismiss (*alert);
}

TEST_F (WavetableExportTest, AFailedImportShowsTheProcessorsMessageAndKeepsEveryFrame)
{
    TempFolder temp;
    ASSERT_TRUE (temp.folder.getChildFile ("notes.wav").replaceWithText ("these are notes, not audio"));
    // A frame of zeros in a valid WAV: reading succeeds, so the refusal has to come from the
    // content.
    ASSERT_TRUE (ui::exportWavetable ({ "Silent", { std::vector<float> ((size_t) tvl::kFrameSize) } }, temp.folder.getChildFile ("silent.wav")).wasOk());
    // Opening a pipe for reading can block until a writer appears, so the import has to refuse it
    // unopened, as checked after the loop. Declared after temp, it is destroyed before the folder
    // is removed.
    const ScopedFifo pipe (temp.folder.getChildFile ("pipe.wav"));
    ASSERT_TRUE (pipe.wasCreated());

    struct Case { const char* file; const char* message; };
    const Case cases[] {
        { "notes.wav",  "Could not read notes.wav" },
        { "silent.wav", "silent.wav holds no sound to make a wavetable" },
        { "pipe.wav",   "Could not read pipe.wav" },
    };

    processor->setUserTable (1, sineTable (3));
    auto& tableEditor = openTableEditor (1);
    // The last frame is selected, since a failed import that reset the selection would go
    // unnoticed on frame 0.
    tableEditor.selectFrame (2);
    const auto* built = builtUserTable (1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        tableEditor.importHandler() (temp.folder.getChildFile (c.file));

        auto* alert = shownAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Import failed");
        EXPECT_EQ (alert->getDescription(), "Import failed. " + juce::String (c.message));
        dismiss (*alert);

        EXPECT_EQ (tableEditor.getTable().frames, sineTable (3).frames);
        EXPECT_EQ (tableEditor.getCurrentFrame(), 2);
        EXPECT_EQ (processor->userTables[1].frames, sineTable (3).frames);
        // The same pointer as before means that the failed import did not even store the old
        // frames again.
        EXPECT_EQ (builtUserTable (1), built);
    }

    EXPECT_FALSE (pipe.wasOpened());

    // A readable file replaces the table and starts at its first frame.
    const auto good = temp.folder.getChildFile ("Eight.wav");
    ASSERT_TRUE (ui::exportWavetable (sineTable (8), good).wasOk());
    tableEditor.importHandler() (good);
    EXPECT_EQ (tableEditor.statusText(), "Eight   frame 1 / 8");
    EXPECT_EQ (processor->userTables[1].frames, tableEditor.getTable().frames);
}

TEST (WavetableExportName, TheDialogProposesALegalNameInTheMusicFolder)
{
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);

    struct Case { const char* tableName; const char* fileName; };
    // Slashes and colons are dropped, spaces and brackets stay, and a leading dot goes so that the
    // file is not hidden. The name ".." becomes "_", so there is still a name before the
    // extension.
    const Case cases[] = {
        { "User",                  "User.wav" },
        { "Harmonic Sweep (edit)", "Harmonic Sweep (edit).wav" },
        { "a/b:c",                 "abc.wav" },
        { "..",                    "_.wav" },
        { ".hidden",               "hidden.wav" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tableName);
        const auto file = ui::defaultExportFile (c.tableName);
        EXPECT_EQ (file.getParentDirectory(), music);
        EXPECT_EQ (file.getFileName(), c.fileName);
    }
}
