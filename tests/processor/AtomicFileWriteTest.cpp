#include "FileBytes.h"
#include "ScopedFileSizeLimit.h"
#include "ScopedNoPermissionOverride.h"
#include "processor/library/AtomicFileWrite.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{
    /** A fresh folder, removed with everything in it afterwards; numEntries counts hidden files. */
    struct TempFolder
    {
        TempFolder() { folder.createDirectory(); }
        ~TempFolder()
        {
            folder.setReadOnly (false, true);
            folder.deleteRecursively();
        }

        int numEntries() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); }

        juce::File folder = juce::File::createTempFile ("atomic-write");
    };

}

TEST (AtomicFileWrite, WritesExactUtf8WithoutMarkAndReplacesTheTarget)
{
    TempFolder temp;
    const auto target = temp.folder.getChildFile ("preset.tvlpreset");
    const juce::String first = juce::String::fromUTF8 ("{\r\n  \"name\": \"Caf\xc3\xa9 \xe2\x99\xab\"\r\n}");
    const juce::String second = "short";

    ASSERT_TRUE (writeFileAtomically (target, first));
    EXPECT_EQ (contentOf (target), bytesOf (first));

    ASSERT_TRUE (writeFileAtomically (target, second));
    EXPECT_EQ (target.loadFileAsString(), second);

    ASSERT_TRUE (writeFileAtomically (target, {}));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);

    // No temporary, hidden or not, stays beside the target.
    EXPECT_EQ (temp.numEntries(), 1);
}

TEST (AtomicFileWrite, WritesBytesWithZerosWhole)
{
    TempFolder temp;
    const auto target = temp.folder.getChildFile ("table.wav");
    const char withZeros[] = { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'x', 0 };
    const juce::MemoryBlock bytes (withZeros, sizeof (withZeros));

    ASSERT_TRUE (writeDataAtomically (target, bytes));
    EXPECT_EQ (contentOf (target), bytes);

    ASSERT_TRUE (writeDataAtomically (target, juce::MemoryBlock()));
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (temp.numEntries(), 1);
}

TEST (AtomicFileWrite, FailureLeavesTheOldFileAndNoTemporary)
{
    TempFolder temp;
    const auto target = temp.folder.getChildFile ("library.json");
    const juce::String old = "{\"favourites\": []}";
    ASSERT_TRUE (writeFileAtomically (target, old));

    {
        SCOPED_TRACE ("write cut short, as on a full disk");
        const ScopedFileSizeLimit limit (64);
        EXPECT_EQ (writeFileAtomicallyReportingError (target, juce::String::repeatedString ("x", 10000)), EFBIG);
    }

    EXPECT_EQ (target.loadFileAsString(), old);
    EXPECT_EQ (temp.numEntries(), 1);

    {
        SCOPED_TRACE ("target in a read-only folder");
        ASSERT_TRUE (temp.folder.setReadOnly (true, false));
        const ScopedNoPermissionOverride asOrdinaryUser;
        EXPECT_EQ (writeFileAtomicallyReportingError (target, "new"), EACCES);
    }

    temp.folder.setReadOnly (false, false);
    EXPECT_EQ (target.loadFileAsString(), old);
    EXPECT_EQ (temp.numEntries(), 1);
}

TEST (AtomicFileWrite, NewTargetInReadOnlyFolderOrMissingFolderIsNotCreated)
{
    TempFolder temp;
    const auto readOnly = temp.folder.getChildFile ("locked");
    ASSERT_TRUE (readOnly.createDirectory().wasOk());
    ASSERT_TRUE (readOnly.setReadOnly (true, false));

    {
        const ScopedNoPermissionOverride asOrdinaryUser;
        EXPECT_FALSE (writeFileAtomically (readOnly.getChildFile ("new.tvlpreset"), "text"));
    }

    readOnly.setReadOnly (false, false);
    EXPECT_EQ (readOnly.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);

    EXPECT_EQ (writeFileAtomicallyReportingError (temp.folder.getChildFile ("missing").getChildFile ("new.tvlpreset"), "text"), ENOENT);
    EXPECT_EQ (writeFileAtomicallyReportingError (temp.folder, "a folder is no file"), EISDIR);
    EXPECT_TRUE (temp.folder.isDirectory());
}

TEST (AtomicFileWrite, LeftoverTemporariesOfTheTargetAloneAreRemoved)
{
    TempFolder temp;
    const auto target = temp.folder.getChildFile ("Quenvar.settings");
    ASSERT_TRUE (writeFileAtomically (target, "kept"));

    struct Case { const char* name; bool leftover; };
    const Case cases[] = {
        { ".Quenvar.settings.tmp", true },
        { ".Quenvar.settings2.tmp", true },
        { ".Quenvar.settings.old.tmp", false },
        { ".Quenvar.settings2.tmp.txt", false },
        { ".library.json.tmp", false },
        { "Quenvar.settings.tmp", false },
    };

    for (const auto& c : cases)
        ASSERT_TRUE (temp.folder.getChildFile (c.name).replaceWithText ("cut short"));

    removeLeftoverTemporaries (target);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NE (temp.folder.getChildFile (c.name).exists(), c.leftover);
    }

    EXPECT_EQ (target.loadFileAsString(), "kept");
}
