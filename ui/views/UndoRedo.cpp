/*
 * Performs one step of the parameter history and then brings the tree back in line with the
 * parameters. Both entry points go through historyStep, whose order matters: flush pending
 * changes, step, then settle.
 */
#include "ui/views/UndoRedo.h"

namespace ui
{
    namespace
    {
        /** Makes every parameter's tree value the value its parameter holds, unrecorded. */
        void settleTree (juce::AudioProcessorValueTreeState& tree)
        {
            static const juce::Identifier idKey ("id"), valueKey ("value");

            for (auto child : tree.state)
            {
                // Null when the child's id names no parameter; such a child is left alone.
                auto* held = tree.getRawParameterValue (child.getProperty (idKey).toString());

                // Compared as float, the type the parameter holds, so a value that already agrees
                // is not written. The null undo manager keeps the write out of the history.
                if (held != nullptr && (float) child.getProperty (valueKey) != held->load())
                    child.setProperty (valueKey, held->load(), nullptr);
            }
        }

        void historyStep (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& history, bool undo)
        {
            JUCE_ASSERT_MESSAGE_THREAD

            tree.copyState();   // records what is still pending

            if (undo)
                history.undo();
            else
                history.redo();

            settleTree (tree);
        }
    }

    void undoStep (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& history)
    {
        historyStep (tree, history, true);
    }

    void redoStep (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& history)
    {
        historyStep (tree, history, false);
    }
}
