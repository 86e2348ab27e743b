#include "ui/views/KeyboardFocusKeeper.h"

namespace ui
{
    namespace
    {
        /** Asks the display to give window the input focus, and gives keyboard the focus inside
            when nothing there has it; nothing while a menu or dialog is open, which holds them. */
        void giveTheKeysBack (juce::Component* window, juce::Component* keyboard)
        {
            if (window == nullptr || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
                return;

            if (auto* peer = window->getPeer())
                peer->grabFocus();

            if (keyboard != nullptr && ! window->hasKeyboardFocus (true))
                keyboard->grabKeyboardFocus();
        }
    }

    KeyboardFocusKeeper::KeyboardFocusKeeper (juce::Component& v, juce::Component& k, juce::Component& own)
        : juce::ComponentMovementWatcher (&v),
          view (v),
          keyboard (k),
          keysOfItsOwn (own)
    {
        // The desktop's, not the view's: the window's own buttons (the standalone's Options)
        // take the focus too, and its menus and dialogs are windows of their own.
        auto& desktop = juce::Desktop::getInstance();
        desktop.addGlobalMouseListener (this);
        desktop.addFocusChangeListener (this);
        followWindow();
    }

    KeyboardFocusKeeper::~KeyboardFocusKeeper()
    {
        auto& desktop = juce::Desktop::getInstance();
        desktop.removeFocusChangeListener (this);
        desktop.removeGlobalMouseListener (this);

        if (auto* listened = window.getComponent())
            listened->removeKeyListener (this);
    }

    void KeyboardFocusKeeper::mouseDown (const juce::MouseEvent& e)
    {
        // The display gives the input focus to the window a press lands in, so a press in a menu
        // takes it from the view's window; the menu's item may close it before this hears of the
        // loss, so the menu is awaited from the press.
        if (e.originalComponent->getTopLevelComponent() != view.getTopLevelComponent())
            awaitTheModalClosing();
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

    void KeyboardFocusKeeper::globalFocusChanged (juce::Component* focused)
    {
        auto* top = view.getTopLevelComponent();

        // The window keeps the focus itself when it regains the input focus with nothing in it
        // to hand it to, as after the editor was rebuilt; the keys belong to the keyboard.
        if (focused == top)
            keyboard.grabKeyboardFocus();
        else if (focused != nullptr && focused->getTopLevelComponent() != top)
            awaitTheModalClosing();
    }

    void KeyboardFocusKeeper::awaitTheModalClosing()
    {
        auto& modals = *juce::ModalComponentManager::getInstance();
        auto* modal = modals.getModalComponent (0);

        if (modal == nullptr || modal == awaited.getComponent())
            return;

        awaited = modal;

        // Given once the menu's own answer has run: it may open a dialog, which then holds the
        // focus, or rebuild the editor, deleting this and the keyboard.
        using Safe = juce::Component::SafePointer<juce::Component>;
        modals.attachCallback (modal, juce::ModalCallbackFunction::create (
            [topWindow = Safe (view.getTopLevelComponent()), keys = Safe (&keyboard)] (int)
            {
                juce::MessageManager::callAsync ([topWindow, keys] { giveTheKeysBack (topWindow.getComponent(), keys.getComponent()); });
            }));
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

        // A keyboard that enters a window on the screen, as the rebuilt editor's does, takes the
        // focus that its predecessor took with it.
        if (top->isShowing() && ! top->hasKeyboardFocus (true))
            keyboard.grabKeyboardFocus();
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
