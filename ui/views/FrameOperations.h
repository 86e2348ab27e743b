#pragma once

#include "engine/wavetable/Wavetable.h"
#include "engine/wavetable/WavetableData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The wavetable editor's frame operations on its table and current frame, free of any
    component. Each returns whether it changed anything; the editor applies the table only then.
    Message thread; they allocate. */
namespace ui::frames
{
    /** One cycle of a sine of amplitude 1. */
    std::vector<float> sine();

    /** The table to edit for an oscillator: its user table when that has frames, else a copy of
        level 0 of the first 256 frames of the table it plays, named after it plus " (edit)", else
        one sine frame. */
    tvl::WavetableData tableToEdit (const tvl::WavetableData& userTable, const tvl::Wavetable* playing);

    /** Inserts a sine, or a copy of the current frame when duplicate, after the current frame and
        makes it current; nothing at 256 frames. */
    bool addFrame (tvl::WavetableData& table, int& current, bool duplicate);

    /** Removes the current frame; the next one becomes current, or the new last one. Nothing
        when only one frame is left. */
    bool deleteFrame (tvl::WavetableData& table, int& current);

    /** The Morph Fill choices: each item's result is its frame count. */
    juce::PopupMenu morphFillMenu();

    /** A Morph Fill menu result: for a frame count, rebuilds the table as that many frames
        morphing from the first frame to the last and makes frame 0 current; a dismissed menu
        (0) does nothing. */
    bool morphFill (tvl::WavetableData& table, int& current, int menuResult);
}
