#include "XErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
    /** The framework's GUI runtime for the whole run, with HOME at a fresh temporary folder (no
        test reads or writes the user's own files) and fonts from one fixed folder. */
    class UiEnvironment : public ::testing::Environment
    {
    public:
        UiEnvironment()
        {
            // Before any font or folder is looked up: the framework reads both once.
            setenv ("JUCE_FONT_PATH", QUENVAR_TEST_FONT_DIR, 1);
            home = juce::File::createTempFile ("home");
            home.createDirectory();
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }

        void SetUp() override
        {
            tolerateXErrors();
            runtime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            runtime.reset();
            home.deleteRecursively();
        }

    private:
        juce::File home;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> runtime;
    };

    [[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new UiEnvironment);
}
