#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Which button a press uses; ControlLeft is the popup click of a one-button mouse. */
enum class Press { Left, Right, ControlLeft, AltLeft };

/**
    Drives the desktop's main mouse through a component's window, as the system would: presses,
    drags and releases go through the window's peer, so buttons, attachments, global listeners
    and the main mouse source all see one real gesture. The component must be on the desktop.
*/
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& window) : peer (*window.getPeer()) {}

    /** Presses at position (window coordinates). */
    void press (juce::Point<float> position, Press kind = Press::Left)
    {
        held = kind == Press::Right ? juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)
             : kind == Press::ControlLeft ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)
             : kind == Press::AltLeft ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier)
                                          : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        at = position;
        send (held);
    }

    /** Moves the held mouse by distance. */
    void dragBy (juce::Point<float> distance)
    {
        at += distance;
        send (held);
    }

    /** Releases every button, and then the keys, where the mouse is. */
    void release()
    {
        held = held.withoutMouseButtons();
        send (held);
        juce::ModifierKeys::currentModifiers = {};
    }

    /** Moves the mouse to position with no button held. */
    void moveTo (juce::Point<float> position)
    {
        held = {};
        at = position;
        send (held);
    }

    /** A press and a release at position. */
    void click (juce::Point<float> position, Press kind = Press::Left)
    {
        press (position, kind);
        release();
    }

private:
    void send (juce::ModifierKeys modifiers)
    {
        // Mouse events take their keys (Control, Alt) from the global state, as the system's
        // keyboard would set it, and only their buttons from the event.
        juce::ModifierKeys::currentModifiers = modifiers;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, modifiers,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
    }

    juce::ComponentPeer& peer;
    juce::ModifierKeys held;
    juce::Point<float> at;
};

/** A left-button event at position on component, built directly for a test that calls the
    component's mouse handlers itself (no window needed); numberOfClicks 2 for a double-click. */
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position, int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
             0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, numberOfClicks, false };
}
