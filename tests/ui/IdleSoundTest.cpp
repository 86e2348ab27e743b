#include "EditorFixture.h"

#include "app/StateAutosave.h"

using IdleSound = EditorFixture;

// The application saves the sound a few seconds after it changes; an editor that wrote to the
// sound while it sat idle would keep that save, and its wake-up, coming for ever.
TEST_F (IdleSound, AnIdleEditorLeavesTheSoundAloneOnEveryPage)
{
    openEditorOnDesktop();
    int saves = 0;
    StateAutosave autosave (*processor, 100, [&saves] { ++saves; });
    auto& view = mainView();

    const char* captions[] = { "Osc", "Mod", "FX", "Arp", "Matrix" };

    for (int page = 0; page < 5; ++page)
    {
        const juce::String caption = captions[page];
        SCOPED_TRACE (caption);

        for (auto* child : view.getChildren())
            if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getRadioGroupId() == 1
                                                                       && tab->getButtonText() == caption)
                tab->setToggleState (true, juce::sendNotificationSync);

        ASSERT_EQ (view.getVisiblePage(), page);
        // The slowest page tick is 125 ms and the save follows a change by 100 ms: three of
        // those ticks give every tick of the page two runs and a save time to show.
        ASSERT_TRUE (waitForTicks (125, 3));
        EXPECT_EQ (saves, 0);
    }

    setPlain (*processor, "flt_cutoff", 400.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&saves] { return saves == 1; }));
}
