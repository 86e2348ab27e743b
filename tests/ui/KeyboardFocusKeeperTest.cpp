#include "EditorFixture.h"
#include "MouseInput.h"
#include "OwnDisplay.h"
#include "XKeys.h"

#include "ui/widgets/NeonKeyboard.h"
#include "ui/widgets/Visualizer.h"

namespace
{
    /** The middle of component in the coordinates of window, its ancestor. */
    juce::Point<float> middleOf (juce::Component& window, juce::Component& component)
    {
        return window.getLocalPoint (&component, component.getLocalBounds().getCentre().toFloat());
    }

    /** The button of parent captioned text; fails the test when there is none. */
    juce::Button& buttonCaptioned (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                return *button;

        ADD_FAILURE() << "no button " << text;
        std::abort();
    }
}

class KeyboardFocusKeeperTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();

        if (onADisplayOfItsOwn())
            openEditorOnDesktop();
    }

    ui::NeonKeyboard& keyboard() { return childOfType<ui::NeonKeyboard> (mainView()); }
};

TEST_F (KeyboardFocusKeeperTest, AClickOnAControlLeavesTheComputerKeysWithTheKeyboardWhileTheBrowserKeepsItsOwn)
{
    if (! onADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    auto& view = mainView();
    auto& keys = keyboard();
    auto& elsewhere = buttonCaptioned (view, "Copy");
    PeerMouse mouse (*editor);

    struct Case { const char* name; juce::Component& clicked; bool keyboardFocused; };
    const Case cases[] = {
        // A knob's panel hands the focus to its first control, the power button, which would
        // then keep it through the knob's menu and after.
        { "a knob, the keyboard focused", *view.getAllKnobs().front(), true },
        { "a tab", buttonCaptioned (view, "Mod"), false },
        { "a compare button", buttonCaptioned (view, "A"), false },
        { "the visualizer", childOfType<ui::Visualizer> (view), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& focusedBefore = c.keyboardFocused ? static_cast<juce::Component&> (keys) : elsewhere;
        focusedBefore.grabKeyboardFocus();
        ASSERT_TRUE (holdsTheFocus (focusedBefore));

        mouse.click (middleOf (*editor, c.clicked));
        EXPECT_TRUE (holdsTheFocus (keys));
    }

    EXPECT_EQ (view.getVisiblePage(), 1) << "the focus taken from the tab lost its click";

    // The browser takes the focus for its search box and its Escape; closing it gives it back.
    auto& browser = view.getBrowser();
    view.toggleBrowser();
    auto& search = childOfType<juce::TextEditor> (browser);

    mouse.click (middleOf (*editor, search));
    EXPECT_TRUE (holdsTheFocus (search)) << "typed text goes to the search box";

    mouse.click (middleOf (*editor, buttonCaptioned (browser, "Close")));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (holdsTheFocus (keys));
}

TEST_F (KeyboardFocusKeeperTest, KeysThatReachTheWindowWithNothingFocusedPlayAndGiveTheKeyboardTheFocus)
{
    if (! onADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    // As at launch, or after a dialog closed where no window manager gives the focus back.
    juce::Component::unfocusAllComponents();
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

    auto& peer = *editor->getPeer();
    sendXKey ((unsigned long) peer.getNativeHandle(), 'h', true, 1000);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processor->keyboardState.isNoteOn (1, 81); })) << "H plays A5";
    EXPECT_TRUE (holdsTheFocus (keyboard()));

    sendXKey ((unsigned long) peer.getNativeHandle(), 'h', false, 1100);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! processor->keyboardState.isNoteOn (1, 81); }));

    // Keys that a focused control passes on stay with it: the search box takes the typing and
    // passes the key's release on. Sent through the peer as its display would, without the loop.
    mainView().toggleBrowser();
    auto& search = childOfType<juce::TextEditor> (mainView().getBrowser());
    search.grabKeyboardFocus();
    ASSERT_TRUE (holdsTheFocus (search));

    peer.handleKeyUpOrDown (true);
    peer.handleKeyPress (juce::KeyPress ('h', {}, 'h'));
    peer.handleKeyUpOrDown (false);
    EXPECT_EQ (search.getText(), "h");
    EXPECT_TRUE (search.hasKeyboardFocus (false));
}

TEST_F (KeyboardFocusKeeperTest, AnEditorRebuiltInItsWindowTakesTheFocus)
{
    if (! onADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    // The framework's Reset deletes the editor and puts a new one in the same window.
    closeEditor();
    juce::Component window;
    window.setSize (1200, 840);
    showOnDesktop (window);
    window.addAndMakeVisible (openEditor());
    keyboard().grabKeyboardFocus();
    ASSERT_TRUE (holdsTheFocus (keyboard()));

    closeEditor();
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    window.addAndMakeVisible (openEditor());
    EXPECT_TRUE (holdsTheFocus (keyboard()));
    closeEditor();
}

TEST_F (KeyboardFocusKeeperTest, TheWindowTakesTheInputFocusBackWhenAMenuOrDialogThatTookItCloses)
{
    // A dialog takes the input focus as it opens; a menu, which wants no keys, when a press lands
    // in it and the display hands the focus to the pressed window. Neither gives it back when it
    // closes on a display without a window manager.
    if (! onADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    struct Case { const char* name; bool takesKeys; };
    const Case cases[] = { { "a dialog", true }, { "a clicked menu", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        keyboard().grabKeyboardFocus();
        ASSERT_TRUE (holdsTheFocus (keyboard()));

        dispatchPendingMessages();   // the window hears that it has the input focus, as it long has in use
        auto modal = std::make_unique<juce::Component>();
        modal->setWantsKeyboardFocus (c.takesKeys);
        modal->setBounds (100, 100, 200, 100);
        showOnDesktop (*modal, c.takesKeys ? 0 : juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
        modal->enterModalState (c.takesKeys);

        if (! c.takesKeys)
        {
            modal->getPeer()->toFront (true);   // as the framework answers the display's press
            PeerMouse (*modal).click ({ 100.0f, 50.0f });
        }

        ASSERT_FALSE (editor->getPeer()->isFocused()) << "the window kept the input focus";
        dispatchPendingMessages();   // what a player's pause lets happen while it is open

        modal->exitModalState (0);
        modal.reset();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getPeer()->isFocused() && keyboard().hasKeyboardFocus (false); }));
        EXPECT_TRUE (holdsTheFocus (keyboard()));
    }
}
