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

    /** The library itself, to shape its entries or marks without the files behind them. */
    static PresetLibrary& library (TonvaleProcessor& p) { return p.presetLibrary; }

    static void setAbSlot (TonvaleProcessor& p, int slot, const juce::String& text) { p.abSlotStore[slot] = text; }
};
