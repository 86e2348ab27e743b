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
    const auto folder = juce::File::createTempFile ("states");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto path = [&folder] (const char* name) { return folder.getChildFile (name); };
    const auto fullPath = [&path] (const char* name) { return path (name).getFullPathName().toStdString(); };

    const juce::String state = "{\"format\":\"tonvale-state\"}";
    ASSERT_TRUE (path ("small.state").replaceWithText (state));
    ASSERT_TRUE (path ("largest.state").create().wasOk());
    std::filesystem::resize_file (fullPath ("largest.state"), SavedStateText::kMaxBytes);
    // Sparse: a 40 GB claim that costs nothing, of which no more than the bound may be read.
    ASSERT_TRUE (path ("huge.state").create().wasOk());
    std::filesystem::resize_file (fullPath ("huge.state"), 40ull << 30);
    ASSERT_EQ (::mkfifo (fullPath ("pipe.state").c_str(), 0600), 0);

    // Should the pipe be opened after all, a writer that comes and goes unblocks it, so the
    // test fails on time rather than hanging.
    std::atomic<bool> done { false };
    std::thread unblock ([&]
    {
        for (int i = 0; i < 300 && ! done; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        if (const int fd = ::open (fullPath ("pipe.state").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close (fd);
    });

    struct Case { const char* name; size_t size; const char* error; };
    const Case cases[] = {
        { "small.state",   (size_t) state.length(),   "" },
        { "largest.state", SavedStateText::kMaxBytes, "" },
        { "huge.state",    0, "This file is larger than 16 MB, too large to be a saved state." },
        { "pipe.state",    0, "Couldn't read from the specified file!" },
        { "missing.state", 0, "Couldn't read from the specified file!" },
    };

    const auto start = std::chrono::steady_clock::now();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = readSavedStateFile (path (c.name));
        EXPECT_EQ (read.error, c.error);
        EXPECT_EQ (read.bytes.getSize(), c.size);
    }

    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (2));
    EXPECT_EQ (readSavedStateFile (path ("small.state")).bytes.toString(), state);

    done = true;
    unblock.join();
    folder.deleteRecursively();
}
