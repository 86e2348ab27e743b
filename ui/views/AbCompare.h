#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TonvaleProcessor;

namespace ui
{
    /** Switches a on exactly when slot A is active and b when B is, without notification. */
    void showActiveAbSlot (const TonvaleProcessor& processor, juce::Button& a, juce::Button& b);
}
