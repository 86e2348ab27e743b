#include "ParameterAccess.h"
#include "ProcessorFixture.h"

namespace
{
    /** Hands text to the processor as a host restores a saved sound. */
    void restoreAsTheHostDoes (TonvaleProcessor& processor, const juce::String& text)
    {
        processor.setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    }

    /** The history as it stands once the tree has recorded every change it still holds. */
    juce::StringArray recordedSteps (TonvaleProcessor& processor)
    {
        processor.apvts.copyState();
        return processor.undoManager.getUndoDescriptions();
    }
}

using RestoredHistory = ProcessorFixture;

TEST_F (RestoredHistory, AHostRestoreLeavesNothingToUndoAndTheLoadsAfterItUndoBackToIt)
{
    const int master = tvl::findParam ("master");
    const juce::String saved ("{\"format\": \"tonvale-state\", \"params\": {\"master\": -12.0}}");

    // Once on a fresh processor, as at launch, and once over a history the player made.
    for (const bool afterAnEdit : { false, true })
    {
        SCOPED_TRACE (afterAnEdit ? "after an edit" : "at launch");

        if (afterAnEdit)
        {
            processor->undoManager.beginNewTransaction();
            parameterAt (*processor, master).setValueNotifyingHost (0.9f);
            ASSERT_FALSE (recordedSteps (*processor).isEmpty());
        }

        restoreAsTheHostDoes (*processor, saved);
        EXPECT_EQ (rawValueAt (*processor, master), -12.0f);
        EXPECT_TRUE (recordedSteps (*processor).isEmpty());
        EXPECT_FALSE (processor->undoManager.canRedo());
    }

    // The editor's loads stay steps, and undoing one gives the restored sound back.
    ASSERT_TRUE (processor->loadGeneratedPreset ("{\"format\": \"tonvale-preset\", \"name\": \"Made\", \"params\": {\"master\": -3.0}}"));
    EXPECT_EQ (recordedSteps (*processor), juce::StringArray ("Generate"));
    processor->undoManager.undo();
    EXPECT_EQ (rawValueAt (*processor, master), -12.0f);
    processor->undoManager.redo();

    // A document the reader refuses changes no sound, so the history stands.
    restoreAsTheHostDoes (*processor, "{\"format\": \"something else\"}");
    EXPECT_EQ (recordedSteps (*processor), juce::StringArray ("Generate"));
}
