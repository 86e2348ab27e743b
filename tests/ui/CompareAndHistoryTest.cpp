#include "EditorFixture.h"

class CompareAndHistoryTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }

    juce::Button& button (const juce::String& caption)
    {
        for (auto* child : mainView().getChildren())
            if (auto* found = dynamic_cast<juce::Button*> (child); found != nullptr && found->getButtonText() == caption)
                return *found;

        ADD_FAILURE() << "no button " << caption;
        std::abort();
    }

    float master() const { return processor->apvts.getRawParameterValue ("master")->load(); }

    /** Sets master as a user would and closes the step, as the main view's tick does. */
    void setMaster (float db)
    {
        setPlain (*processor, "master", db);
        processor->apvts.copyState();
        processor->undoManager.beginNewTransaction();
    }

    void expectActive (int slot)
    {
        EXPECT_EQ (processor->abActive, slot);
        EXPECT_EQ (button ("A").getToggleState(), slot == 0);
        EXPECT_EQ (button ("B").getToggleState(), slot == 1);
    }
};

TEST_F (CompareAndHistoryTest, SlotsHoldTwoSoundsAndEachSwitchIsOneUndoStep)
{
    auto& view = mainView();
    setMaster (-12.0f);

    // Clicking the active slot changes nothing.
    button ("A").triggerClick();
    dispatchPendingMessages();
    expectActive (0);
    EXPECT_TRUE (processor->abSlots[0].isEmpty());

    // A slot never used keeps the current sound.
    button ("B").triggerClick();
    dispatchPendingMessages();
    expectActive (1);
    EXPECT_EQ (master(), -12.0f);
    EXPECT_EQ (processor->abSlots[1], processor->abSlots[0]);

    setMaster (-20.0f);
    view.selectAbSlot (0);
    expectActive (0);
    EXPECT_EQ (master(), -12.0f);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "A/B");

    view.selectAbSlot (1);
    expectActive (1);
    EXPECT_EQ (master(), -20.0f);

    // One undo takes the whole switch back; the slot stays where it is.
    processor->undoManager.undo();
    EXPECT_EQ (master(), -12.0f);
    expectActive (1);
}

TEST_F (CompareAndHistoryTest, CopyOverwritesTheOtherSlotWithoutLoading)
{
    auto& view = mainView();
    setMaster (-12.0f);
    button ("Copy").triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (processor->abSlots[1], processor->stateAsJson());
    expectActive (0);

    setMaster (-3.0f);
    EXPECT_EQ (master(), -3.0f);
    view.selectAbSlot (1);
    EXPECT_EQ (master(), -12.0f);

    // Copy from B goes to A, which the next switch loads.
    setMaster (-30.0f);
    view.copyToOtherAbSlot();
    view.selectAbSlot (0);
    EXPECT_EQ (master(), -30.0f);
}

TEST_F (CompareAndHistoryTest, ASlotTheReaderRefusesSwitchesButKeepsTheSound)
{
    setMaster (-12.0f);
    processor->abSlots[1] = "{\"format\": \"other\"}";
    mainView().selectAbSlot (1);
    expectActive (1);
    EXPECT_EQ (master(), -12.0f);
}

TEST_F (CompareAndHistoryTest, UndoThenRedoOfSkewedParametersLeavesRedoWorkingAndAddsNoStep)
{
    // Skewed ranges do not give back every value exactly through their normalised form; a value
    // that moves on the way back must not be recorded as a new change.
    struct Case { const char* id; float value; };
    const Case cases[] { { "flt_cutoff", 523.7f }, { "flt_cutoff", 12345.6f }, { "flt_cutoff", 20.3f },
                         { "env1_attack", 0.0013f }, { "env2_decay", 0.1668f }, { "env1_release", 0.25f },
                         { "lfo1_rate", 0.0137f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        auto* value = processor->apvts.getRawParameterValue (c.id);
        const auto before = value->load();
        setPlain (*processor, c.id, c.value);
        const auto changed = value->load();

        // Clicked before the tree's own timer has recorded the change: the click records it. After
        // each click the tree records whatever its timer would find (copyState flushes as the
        // timer does), and the main view's tick updates the buttons and cuts the history.
        button ("Undo").triggerClick();
        dispatchPendingMessages();
        processor->apvts.copyState();
        ASSERT_TRUE (waitForTicks (mainViewTickMs));
        const auto numSteps = processor->undoManager.getUndoDescriptions().size();
        // The value comes back through the skewed normalised form, a few float steps off at most.
        EXPECT_NEAR (value->load(), before, std::abs (before) * 1e-5f);
        EXPECT_TRUE (processor->undoManager.canRedo()) << "the undone value was recorded again";
        EXPECT_TRUE (button ("Redo").isEnabled());

        button ("Redo").triggerClick();
        dispatchPendingMessages();
        processor->apvts.copyState();
        ASSERT_TRUE (waitForTicks (mainViewTickMs));
        EXPECT_NEAR (value->load(), changed, std::abs (changed) * 1e-5f);
        EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), numSteps + 1);
        EXPECT_FALSE (processor->undoManager.canRedo());
    }
}
