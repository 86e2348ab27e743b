#include "ui/views/KeyboardFocusKeeper.h"

namespace ui
{
    KeyboardFocusKeeper::KeyboardFocusKeeper (juce::Component& v, juce::Component& k, juce::Component& own)
        : juce::ComponentMovementWatcher (&v),
          view (v),
          keyboard (k),
          keysOfItsOwn (own)
    {
        // The desktop's, not the view's: the window's own buttons (the standalone's Options)
        // take the focus too.
        juce::Desktop::getInstance().addGlobalMouseListener (this);
        followWindow();
    }

    KeyboardFocusKeeper::~KeyboardFocusKeeper()
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);

        if (auto* listened = window.getComponent())
            listened->removeKeyListener (this);
    }

    void KeyboardFocusKeeper::mouseUp (const juce::MouseEvent& e)
    {
        auto* clicked = e.originalComponent;
        auto* top = view.getTopLevelComponent();
        const auto inWindow = clicked == top || top->isParentOf (clicked);
        const auto inOwnKeys = clicked == &keysOfItsOwn || keysOfItsOwn.isParentOf (clicked);

        if (inWindow && ! inOwnKeys)
            keyboard.grabKeyboardFocus();
    }

    bool KeyboardFocusKeeper::keyPressed (const juce::KeyPress& key, juce::Component*)
    {
        return keyboardTakesStrayKeys() && keyboard.keyPressed (key);
    }

    bool KeyboardFocusKeeper::keyStateChanged (bool isKeyDown, juce::Component*)
    {
        return keyboardTakesStrayKeys() && keyboard.keyStateChanged (isKeyDown);
    }

    void KeyboardFocusKeeper::followWindow()
    {
        auto* top = view.getTopLevelComponent();

        if (top == window.getComponent())
            return;

        if (auto* listened = window.getComponent())
            listened->removeKeyListener (this);

        window = top;
        top->addKeyListener (this);
    }

    bool KeyboardFocusKeeper::keyboardTakesStrayKeys()
    {
        // Keys the focused component passed on, up to the window, stay unanswered.
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (focused != nullptr && focused != window.getComponent())
            return false;

        keyboard.grabKeyboardFocus();
        return keyboard.hasKeyboardFocus (false);
    }
}
