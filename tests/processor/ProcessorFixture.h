#pragma once

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

/** A processor built with the framework's message manager up and HOME pointing at a fresh
    temporary folder, so nothing reads or writes the user's own folders. */
class ProcessorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* home = std::getenv ("HOME"))
            savedHome = home;

        home = juce::File::createTempFile ("home");
        ASSERT_TRUE (home.createDirectory().wasOk());
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

        processor = std::make_unique<TonvaleProcessor>();
    }

    void TearDown() override
    {
        processor.reset();

        if (savedHome)
            setenv ("HOME", savedHome->c_str(), 1);
        else
            unsetenv ("HOME");

        home.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    std::optional<std::string> savedHome;
    juce::File home;
    std::unique_ptr<TonvaleProcessor> processor;
};
