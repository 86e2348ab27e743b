/*
 * Runs readSavedStateFile and loadSavedStateFile on real files made in a folder of their own. The
 * first test looks at the reader alone: how many bytes and which message it returns for a small
 * file, one at the size bound, one far past it, a named pipe and a missing path. The second goes
 * through a live processor and compares its state as JSON before and after each load, so a refused
 * file must leave the sound as it was and an accepted one must replace it.
 */
#include "ProcessorFixture.h"

#include "processor/state/SavedStateFile.h"
#include "processor/state/SavedStateText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST (SavedStateFile, ReadsAStateFileWholeAndRefusesWhatIsNoneWithAMessage)
{
    // createTempFile only picks an unused name; the folder exists once createDirectory has run.
    const auto folder = juce::File::createTempFile ("states");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto path = [&folder] (const char* name) { return folder.getChildFile (name); };
    const auto fullPath = [&path] (const char* name) { return path (name).getFullPathName().toStdString(); };

    const juce::String state = "{\"format\":\"tonvale-state\"}";
    ASSERT_TRUE (path ("small.state").replaceWithText (state));
    ASSERT_TRUE (path ("largest.state").create().wasOk());
    // Exactly kMaxBytes is still accepted, so the bound is inclusive.
    std::filesystem::resize_file (fullPath ("largest.state"), SavedStateText::kMaxBytes);
    // Sparse: a 40 GB claim that costs nothing, of which no more than the bound may be read.
    ASSERT_TRUE (path ("huge.state").create().wasOk());
    std::filesystem::resize_file (fullPath ("huge.state"), 40ull << 30);
    ASSERT_EQ (::mkfifo (fullPath ("pipe.state").c_str(), 0600), 0);

    // Should the pipe be opened after all, a writer that comes and goes unblocks it, so the
    // test fails rather than hanging. The writer's open finds a reader only where the read blocked
    // on the pipe: with none, a non-blocking open of a pipe for writing fails.
    std::atomic<bool> done { false };
    std::atomic<bool> readerWasWaiting { false };
    // Waits at most 300 times 10 ms, about 3 s, or until done is set. From here to the join the
    // test uses EXPECT and no ASSERT: an early return would destroy a joinable std::thread, which
    // terminates the process.
    std::thread unblock ([&]
    {
        for (int i = 0; i < 300 && ! done; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        if (const int fd = ::open (fullPath ("pipe.state").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
        {
            readerWasWaiting = true;
            ::close (fd);
        }
    });

    struct Case { const char* name; size_t size; const char* error; };
    const Case cases[] = {
        { "small.state",   (size_t) state.length(),   "" },
        { "largest.state", SavedStateText::kMaxBytes, "" },
        { "huge.state",    0, "This file is larger than 16 MB, too large to be a saved state." },
        { "pipe.state",    0, "Couldn't read from the specified file!" },
        { "missing.state", 0, "Couldn't read from the specified file!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = readSavedStateFile (path (c.name));
        EXPECT_EQ (read.error, c.error);
        EXPECT_EQ (read.bytes.getSize(), c.size);
    }

    EXPECT_EQ (readSavedStateFile (path ("small.state")).bytes.toString(), state);

    // Ends the wait early. The join must come before readerWasWaiting is read, as the thread may
    // set it in its last step.
    done = true;
    unblock.join();
    EXPECT_FALSE (readerWasWaiting) << "the pipe was opened and its read waited for a writer";
    folder.deleteRecursively();
}

using SavedStateLoad = ProcessorFixture;

TEST_F (SavedStateLoad, AFileThatIsNoStateIsRefusedByNameAndTheSoundKept)
{
    processor->apvts.getParameter ("master")->setValueNotifyingHost (0.25f);
    const auto sound = processor->stateAsJson();
    const auto path = [this] (const char* name) { return home.getChildFile (name); };

    juce::MemoryBlock noise (4096);
    // The fixed seed gives the same 4096 bytes on each run.
    juce::Random (3).fillBitsRandomly (noise.getData(), noise.getSize());
    ASSERT_TRUE (path ("noise.bin").replaceWithData (noise.getData(), noise.getSize()));
    ASSERT_TRUE (path ("Quenvar.settings").replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                            "  <VALUE name=\"windowX\" val=\"120\"/>\n</PROPERTIES>\n"));
    ASSERT_TRUE (path ("empty.state").create().wasOk());
    ASSERT_TRUE (path ("cut.state").replaceWithText (sound.substring (0, sound.length() / 2)));

    struct Case { const char* name; const char* error; };
    // A file that can be read but holds no state is refused by its name; a missing one keeps the
    // reader's own message, which has no name in it.
    const Case cases[] = {
        { "noise.bin",        "noise.bin is not a saved sound" },
        { "Quenvar.settings", "Quenvar.settings is not a saved sound" },
        { "empty.state",      "empty.state is not a saved sound" },
        { "cut.state",        "cut.state is not a saved sound" },
        { "missing.state",    "Couldn't read from the specified file!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (loadSavedStateFile (*processor, path (c.name)), c.error);
        // Compared after each refusal, so a load that changed something before failing is caught
        // at the file that caused it.
        EXPECT_EQ (processor->stateAsJson(), sound);
    }

    // A state of another sound loads without a word.
    processor->apvts.getParameter ("master")->setValueNotifyingHost (0.75f);
    const auto other = processor->stateAsJson();
    ASSERT_TRUE (path ("other.state").replaceWithText (other));
    ASSERT_TRUE (path ("sound.state").replaceWithText (sound));

    // The processor holds the other sound at this point, so this load has to change it, and the
    // next one has to change it back.
    EXPECT_EQ (loadSavedStateFile (*processor, path ("sound.state")), "");
    EXPECT_EQ (processor->stateAsJson(), sound);
    EXPECT_EQ (loadSavedStateFile (*processor, path ("other.state")), "");
    EXPECT_EQ (processor->stateAsJson(), other);
}
