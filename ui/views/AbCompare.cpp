/*
 * Mirrors the processor's active slot, 0 or 1, onto two buttons; any other value switches both
 * off.
 */
#include "ui/views/AbCompare.h"

#include "processor/PluginProcessor.h"

namespace ui
{
    void showActiveAbSlot (const TonvaleProcessor& processor, juce::Button& a, juce::Button& b)
    {
        a.setToggleState (processor.abActive == 0, juce::dontSendNotification);
        b.setToggleState (processor.abActive == 1, juce::dontSendNotification);
    }
}
