#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ui
{
    /** Undoes the newest step of history, the parameter tree's recorder. Changes the tree has not
        recorded yet join that step first. A skewed range does not give every value back exactly
        through its normalised form, so the values the parameters settle on are written back into
        the tree unrecorded; otherwise the tree's next flush would record them as a new change
        and clear Redo. Message thread. */
    void undoStep (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& history);

    /** Redoes the newest undone step, as undoStep undoes one. Message thread. */
    void redoStep (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& history);
}
