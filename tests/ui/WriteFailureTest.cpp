/*
 * Checks the reason given for a failed write by asking about targets in a throwaway folder,
 * without attempting the write itself. Each test builds its own folder, and the expected texts are
 * put together at run time because they carry its full path.
 */
#include "ui/views/WriteFailure.h"

#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

namespace
{
    /** A fresh folder holding a file "notes.txt" and a folder "sub", removed afterwards. */
    struct Scene
    {
        Scene()
        {
            folder.createDirectory();
            folder.getChildFile ("notes.txt").replaceWithText ("notes");
            folder.getChildFile ("sub").createDirectory();
        }

        ~Scene()
        {
            // Write permission comes back first, through the whole tree, since a test may have
            // taken it from "sub".
            folder.setReadOnly (false, true);
            folder.deleteRecursively();
        }

        juce::String path (const char* relative) const { return folder.getChildFile (relative).getFullPathName(); }

        // Only picks an unused name; the constructor body, which runs after this initialiser,
        // creates the folder.
        juce::File folder = juce::File::createTempFile ("write-failure");
    };
}

TEST (WriteFailure, NamesWhatStandsInTheWay)
{
    const Scene scene;

    struct Case { const char* target; juce::int64 numBytes; juce::String reason; };
    // A missing parent is named in full, while a file standing in for a folder is named itself,
    // even two levels above the target.
    const Case cases[] = {
        { "absent/deeper/a.wav", 10, "the folder " + scene.path ("absent/deeper") + " does not exist" },
        { "notes.txt/a.wav",     10, scene.path ("notes.txt") + " is a file, not a folder" },
        { "notes.txt/x/a.wav",   10, scene.path ("notes.txt") + " is a file, not a folder" },
        { "sub",                 10, scene.path ("sub") + " is a folder" },
        { "a.wav",               std::numeric_limits<juce::int64>::max(), "the disk is full" },
        { "a.wav",               10, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        EXPECT_EQ (ui::whyWriteFailed (scene.folder.getChildFile (c.target), c.numBytes), c.reason);
    }

    EXPECT_EQ (ui::writeFailedMessage ("a.wav", scene.folder.getChildFile ("notes.txt/a.wav"), 10),
               "Could not write a.wav: " + scene.path ("notes.txt") + " is a file, not a folder");
    EXPECT_EQ (ui::writeFailedMessage ("a.wav", scene.folder.getChildFile ("a.wav"), 10), "Could not write a.wav");
}

TEST (WriteFailure, NamesAFolderTheUserMayNotWriteIn)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write in any folder; run as an ordinary user";

    const Scene scene;
    ASSERT_TRUE (scene.folder.getChildFile ("sub").setReadOnly (true));

    // In the second target "missing" does not exist either, yet the answer names the locked "sub"
    // above it.
    for (const auto* target : { "sub/a.wav", "sub/missing/a.wav" })
    {
        SCOPED_TRACE (target);
        EXPECT_EQ (ui::whyWriteFailed (scene.folder.getChildFile (target), 10), "permission denied in " + scene.path ("sub"));
    }
}
