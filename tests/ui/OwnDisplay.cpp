#include "OwnDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
    constexpr const char* marker = "QUENVAR_OWN_DISPLAY";

    /** Starts program with args and environment, its standard output and error going to
        outputPath, and keepOpen the one descriptor it inherits besides; its process id, or -1. */
    pid_t spawn (const std::vector<std::string>& args, const std::vector<std::string>& environment,
                 const std::string& outputPath, int keepOpen = -1)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

        // None of this process's own (its X connection, the pipe's other end); a test process
        // holds a few dozen at most.
        for (int fd = STDERR_FILENO + 1; fd < 64; ++fd)
            if (fd != keepOpen && fcntl (fd, F_GETFD) != -1)
                posix_spawn_file_actions_addclose (&actions, fd);

        std::vector<char*> argv, envp;
        for (const auto& arg : args)
            argv.push_back (const_cast<char*> (arg.c_str()));
        for (const auto& entry : environment)
            envp.push_back (const_cast<char*> (entry.c_str()));
        argv.push_back (nullptr);
        envp.push_back (nullptr);

        pid_t pid = -1;
        const auto failed = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);
        return failed == 0 ? pid : -1;
    }

    /** This process's environment without the variables named, plus the entries added. */
    std::vector<std::string> environmentWith (const std::vector<std::string>& removed, const std::vector<std::string>& added)
    {
        std::vector<std::string> environment;

        for (auto** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string line (*entry);
            const auto name = line.substr (0, line.find ('='));

            if (std::find (removed.begin(), removed.end(), name) == removed.end())
                environment.push_back (line);
        }

        environment.insert (environment.end(), added.begin(), added.end());
        return environment;
    }

    /** An Xvfb server on the first free display, stopped when this ends. */
    struct XvfbServer
    {
        explicit XvfbServer (juce::Rectangle<int> screen, const std::string& logPath)
        {
            int ends[2];

            if (pipe (ends) != 0)
                return;

            // Xvfb writes the number of the display it found free to the descriptor it is given.
            const auto size = std::to_string (screen.getWidth()) + "x" + std::to_string (screen.getHeight()) + "x24";
            pid = spawn ({ "Xvfb", "-displayfd", std::to_string (ends[1]), "-screen", "0", size, "-nolisten", "tcp" },
                         environmentWith ({}, {}), logPath, ends[1]);
            close (ends[1]);

            std::string number;
            pollfd readable { ends[0], POLLIN, 0 };
            char c = 0;

            while (pid > 0 && poll (&readable, 1, 10000) == 1 && read (ends[0], &c, 1) == 1 && c != '\n')
                number += c;

            close (ends[0]);

            if (! number.empty())
                display = ":" + number;
        }

        ~XvfbServer()
        {
            if (pid <= 0)
                return;

            kill (pid, SIGTERM);
            waitpid (pid, nullptr, 0);
        }

        pid_t pid = -1;
        std::string display;   // empty when the server did not start
    };
}

bool onADisplayOfItsOwn()
{
    return std::getenv (marker) != nullptr;
}

void runOnADisplayOfItsOwn()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto name = std::string (test->test_suite_name()) + "." + test->name();
    const auto folder = juce::File::createTempFile ("own-display");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto logOf = [&] (const char* file) { return folder.getChildFile (file).getFullPathName().toStdString(); };

    // The same size, so the test sees the screen the test command chose for this run.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    const XvfbServer server (screen, logOf ("xvfb.log"));
    ASSERT_FALSE (server.display.empty()) << "Xvfb could not start: " << juce::File (logOf ("xvfb.log")).loadFileAsString();

    // Alone: a shard's variables would leave the one test out of its only shard.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    const auto pid = spawn ({ self, "--gtest_filter=" + name },
                            environmentWith ({ "DISPLAY", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE" },
                                             { "DISPLAY=" + server.display, std::string (marker) + "=1" }),
                            logOf ("test.log"));
    ASSERT_GT (pid, 0) << "could not start " << self;

    int status = 0;
    waitpid (pid, &status, 0);
    const auto output = juce::File (logOf ("test.log")).loadFileAsString();
    folder.deleteRecursively();

    const auto passed = WIFEXITED (status) && WEXITSTATUS (status) == 0 && output.contains (juce::String ("[       OK ] ") + name);
    EXPECT_TRUE (passed) << "on a display of its own, " << name << " did not pass:\n" << output;
}

::testing::AssertionResult holdsTheFocus (juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr || ! peer->isFocused())
        return ::testing::AssertionFailure() << "its window is not the active one";

    if (! component.hasKeyboardFocus (false))
    {
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return ::testing::AssertionFailure() << "the focus is on " << (focused == nullptr ? juce::String ("nothing")
                                                                                          : focused->getName().quoted() + " (a " + typeid (*focused).name() + ")");
    }

    return ::testing::AssertionSuccess();
}
