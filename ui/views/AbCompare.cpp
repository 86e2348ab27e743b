#include "ui/views/AbCompare.h"

#include "processor/PluginProcessor.h"

namespace ui
{
    void selectAbSlot (TonvaleProcessor& processor, int slot)
    {
        JUCE_ASSERT_MESSAGE_THREAD
        jassert (slot == 0 || slot == 1);

        auto& slots = processor.abSlots;

        if (slot == processor.abActive)
            return;

        const int left = processor.abActive;
        slots[left] = processor.stateAsJson();
        processor.abActive = slot;

        // A slot never used before keeps the current sound instead of loading nothing.
        if (slots[slot].isEmpty())
            slots[slot] = slots[left];

        processor.loadStateAsUndoStep ("A/B", slots[slot]);
    }

    void copyToOtherAbSlot (TonvaleProcessor& processor)
    {
        JUCE_ASSERT_MESSAGE_THREAD

        processor.abSlots[1 - processor.abActive] = processor.stateAsJson();
    }

    void showActiveAbSlot (const TonvaleProcessor& processor, juce::Button& a, juce::Button& b)
    {
        a.setToggleState (processor.abActive == 0, juce::dontSendNotification);
        b.setToggleState (processor.abActive == 1, juce::dontSendNotification);
    }
}
