#pragma once

#include "processor/PluginProcessor.h"

/** Sets state that only the processor's own operations write, for tests that start from it. */
struct ProcessorTestAccess
{
    static void setPresetInfo (TonvaleProcessor& p, const PresetInfo& info)
    {
        const juce::ScopedLock lock (p.presetLock);
        p.currentPreset = info;
    }

    static void setCurrentPresetIndex (TonvaleProcessor& p, int index) { p.currentPresetIndexStore = index; }

    static void setAbSlot (TonvaleProcessor& p, int slot, const juce::String& text) { p.abSlotStore[slot] = text; }
};
