/*
 * Drives the preset browser inside the main view of an open editor and checks its visibility,
 * focus, stacking and audition notes. The fixture puts the editor on the desktop, because keyboard
 * focus and window mouse events need a real window. The tests show or hide the browser and then
 * call playNotes, whose started and ended results tell whether an audition sounds.
 */
#include "EditorFixture.h"
#include "MouseInput.h"

class BrowserInMainViewTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditorOnDesktop();
    }
};

TEST_F (BrowserInMainViewTest, TheHiddenBrowserKeepsTheListAndToggleShowsFocusedOrHidesAndStopsTheAudition)
{
    auto& view = mainView();
    auto& browser = view.getBrowser();
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (browser.getFiltered().size(), processor->library.entries.size());

    view.toggleBrowser();
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.hasKeyboardFocus (true));
    // JUCE paints children in index order, so the last index means that the browser lies over all
    // its siblings.
    EXPECT_EQ (view.getIndexOfChildComponent (&browser), view.getNumChildComponents() - 1);

    browser.clickRow (0, 790.0f);
    EXPECT_FALSE (playNotes (1).started.empty());

    // Hiding ends the audition: its sounding notes stop and the rest of the phrase never plays.
    view.toggleBrowser();
    EXPECT_FALSE (browser.isVisible());
    const auto afterHiding = playNotes();
    EXPECT_TRUE (afterHiding.started.empty());
    EXPECT_GT (afterHiding.ended, 0);
}

TEST_F (BrowserInMainViewTest, ADoubleClickOnThePlayButtonLoadsClosesAndLeavesNoAudition)
{
    auto& view = mainView();
    auto& browser = view.getBrowser();
    view.toggleBrowser();
    dispatchPendingMessages();

    // Row 1's play button: the list starts at (16 + 250, 104 + 116), its rows are 30 high.
    PeerMouse mouse (*editor);
    // This is window point (1056, 265). Row 1 spans 30 to 60 below the list's top, so 45 is its
    // middle.
    const juce::Point<float> play { 266.0f + 790.0f, 220.0f + 45.0f };
    mouse.click (play);
    mouse.click (play);
    dispatchPendingMessages();

    EXPECT_FALSE (browser.isVisible());
    // A row number is a position in the filtered list, which holds library indices, so row 1 must
    // be looked up there.
    EXPECT_EQ (processor->currentPresetIndex, browser.getFiltered()[1]);
    EXPECT_TRUE (playNotes().started.empty());

    // The framework's late single click after the double click finds the browser closed.
    browser.clickRow (1, 790.0f);
    EXPECT_TRUE (playNotes().started.empty());
}

TEST_F (BrowserInMainViewTest, TheOpenBrowserHidesThePageAndVisualizerItCoversUntilItCloses)
{
    auto& view = mainView();
    auto& modPage = view.getModPage();
    juce::Component* visualizer = nullptr;
    for (auto* child : view.getChildren())
        if (dynamic_cast<ui::Visualizer*> (child) != nullptr)
            visualizer = child;
    ASSERT_NE (visualizer, nullptr);

    view.toggleBrowser();
    EXPECT_FALSE (visualizer->isVisible());
    for (auto* child : view.getChildren())
    {
        if (dynamic_cast<ui::Page*> (child) != nullptr || dynamic_cast<ui::MatrixView*> (child) != nullptr)
        {
            EXPECT_FALSE (child->isVisible());
        }
    }

    // A tab chosen meanwhile takes effect under the browser, which stays open.
    for (auto* child : view.getChildren())
        if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == "Mod")
            tab->setToggleState (true, juce::sendNotificationSync);
    // The page number changes at once, while the page component stays hidden until closeBrowser
    // shows it.
    EXPECT_EQ (view.getVisiblePage(), 1);
    EXPECT_TRUE (view.getBrowser().isVisible());
    EXPECT_FALSE (modPage.isVisible());

    view.closeBrowser();
    EXPECT_TRUE (modPage.isVisible());
    EXPECT_TRUE (visualizer->isVisible());
}
