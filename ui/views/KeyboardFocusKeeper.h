#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /**
        Keeps the computer keys with the on-screen keyboard, wherever the player clicks.

        A click gives the focus to whatever wants it under the mouse, or to the first control of
        the clicked panel that does (a knob's panel hands it to its power button), and the keys
        would then go there, also after the knob's menu closes. So a click anywhere in the view's
        window hands the focus to the keyboard once its button is released (taken during the
        press, the focus would leave a button before its click counts), except in the one
        component that takes keys of its own (the preset browser: its search box types text, its
        list takes the arrow keys). Keys that reach the window while nothing in it has the focus (at launch, or
        after a dialog closed on a display without a window manager, where the window is never
        told it has the focus back) go to the keyboard, which takes the focus.

        A menu or dialog of the program takes the display's input focus from the window (a menu
        when it is clicked, a dialog when it opens), and where no window manager hands it back it
        stays with no window once that closes: the keys would play only while the pointer is over
        the window. So when such a menu or dialog closes and none follows it, the window asks for
        the input focus back and the keyboard takes the focus, unless something in the window has
        it. The keyboard also takes the focus when it enters a window on the screen (the editor
        rebuilt by the standalone's Reset) and when the window itself gets it.

        Message thread.
    */
    class KeyboardFocusKeeper final : private juce::MouseListener,
                                      private juce::KeyListener,
                                      private juce::ComponentMovementWatcher,
                                      private juce::FocusChangeListener
    {
    public:
        /** Watches view's window for keyboard; keysOfItsOwn keeps the focus it is clicked into.
            All three outlive this. */
        KeyboardFocusKeeper (juce::Component& view, juce::Component& keyboard, juce::Component& keysOfItsOwn);

        /** Stops listening to the desktop's mouse and focus and the window's keys. */
        ~KeyboardFocusKeeper() override;

    private:
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void globalFocusChanged (juce::Component* focused) override;
        bool keyPressed (const juce::KeyPress&, juce::Component*) override;
        bool keyStateChanged (bool isKeyDown, juce::Component*) override;
        void componentPeerChanged() override { followWindow(); }
        void componentMovedOrResized (bool, bool) override {}
        void componentVisibilityChanged() override {}

        void followWindow();
        bool keyboardTakesStrayKeys();
        void awaitTheModalClosing();

        juce::Component& view;
        juce::Component& keyboard;
        juce::Component& keysOfItsOwn;
        juce::Component::SafePointer<juce::Component> window;   // whose keys this listens to
        juce::Component::SafePointer<juce::Component> awaited;  // the menu or dialog whose closing gives the focus back

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardFocusKeeper)
    };
}
