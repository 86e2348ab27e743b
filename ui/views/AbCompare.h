#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TonvaleProcessor;

namespace ui
{
    /** Makes compare slot slot (0 A, 1 B) the current sound: the current state goes into the
        active slot, a slot never used before takes a copy of it, and the slot's state is loaded
        as one undo step named "A/B". The active slot changes even when the reader refuses the
        text. Selecting the active slot does nothing. Message thread. */
    void selectAbSlot (TonvaleProcessor& processor, int slot);

    /** Stores the current state in the slot that is not active; nothing is loaded. Message
        thread. */
    void copyToOtherAbSlot (TonvaleProcessor& processor);

    /** Switches a on exactly when slot A is active and b when B is, without notification. */
    void showActiveAbSlot (const TonvaleProcessor& processor, juce::Button& a, juce::Button& b);
}
