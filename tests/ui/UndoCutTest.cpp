/*
 * Checks how parameter changes are grouped into undo steps and how the Undo and Redo buttons
 * follow that history. The fixture puts a slider bound to flt_cutoff into an open editor on the
 * desktop, so that real mouse input reaches the parameter. A change goes from the parameter to the
 * state tree, which records it in the undo manager, and a tick then closes the step. The tests
 * therefore wait for both before they count.
 */
#include "EditorFixture.h"
#include "MouseInput.h"

/** A knob stand-in over the empty page area, bound like every control of the editor. */
class UndoCutTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto& editor = openEditor();
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setBounds (100, 200, 400, 30);
        mainView().addAndMakeVisible (slider);
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor->apvts, "flt_cutoff", slider);
        showOnDesktop (editor);
        dispatchPendingMessages();
    }

    void TearDown() override
    {
        // The attachment listens to the slider and to a parameter of the processor, so it goes
        // before the editor and the base fixture are torn down.
        attachment.reset();
        closeEditor();
        EditorFixture::TearDown();
    }

    // The undo manager lists one description for each transaction that can still be undone, so
    // steps already undone don't count.
    int numUndoSteps() const { return processor->undoManager.getUndoDescriptions().size(); }

    juce::Slider slider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};

TEST_F (UndoCutTest, OneDragIsOneUndoStepEvenWhenTheTreeRecordsLate)
{
    auto& history = processor->undoManager;
    auto* cutoff = processor->apvts.getRawParameterValue ("flt_cutoff");
    auto* master = processor->apvts.getRawParameterValue ("master");
    const auto cutoffBefore = cutoff->load();

    // An earlier step of its own, so the test can tell whether the drag was merged into it.
    setPlain (*processor, "master", -12.0f);
    ASSERT_TRUE (waitForTheTreeAndTheTick ("master"));
    ASSERT_EQ (numUndoSteps(), 1);

    // While the button is held, the tree records each move and the tick runs after it.
    PeerMouse mouse (*editor);
    mouse.press ({ 150.0f, 215.0f });
    for (int move = 0; move < 3; ++move)
    {
        mouse.dragBy ({ 40.0f, 0.0f });
        ASSERT_TRUE (waitForTheTreeAndTheTick ("flt_cutoff"));
    }
    EXPECT_EQ (numUndoSteps(), 2) << "a tick cut the history while the button was held";

    // One last move released at once, before the tree's timer could record it: the release
    // records it, so neither the tick after it nor the tree's late timer makes it a step of its own.
    mouse.dragBy ({ 60.0f, 0.0f });
    const auto cutoffAfter = cutoff->load();
    mouse.release();
    EXPECT_TRUE (treeHolds ("flt_cutoff")) << "the release left the last move to the tree's timer";

    // Without a real change of the cutoff, the undo below would prove nothing.
    ASSERT_NE (cutoffAfter, cutoffBefore);
    EXPECT_EQ (undoStepsAfterTheTick(), 2);

    // The first undo must take back all four moves and leave master at -12; the second returns
    // master to -6 and empties the history.
    history.undo();
    EXPECT_FLOAT_EQ (cutoff->load(), cutoffBefore);
    EXPECT_FLOAT_EQ (master->load(), -12.0f);

    history.undo();
    EXPECT_FLOAT_EQ (master->load(), -6.0f);
    EXPECT_FALSE (history.canUndo());
}

TEST_F (UndoCutTest, UndoAndRedoAreEnabledByTheHistoryOnTheTick)
{
    auto findButton = [this] (const juce::String& caption) -> juce::Button*
    {
        for (auto* child : mainView().getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == caption)
                return button;
        return nullptr;
    };

    auto* undo = findButton ("Undo");
    auto* redo = findButton ("Redo");
    ASSERT_NE (undo, nullptr);
    ASSERT_NE (redo, nullptr);

    struct Step { const char* name; std::function<void()> action; bool undoOn, redoOn; };
    // The steps run in order on one history, each starting from the state the last one left.
    const Step steps[] = {
        { "start",        [] {},                                             false, false },
        { "a change",     [this] { setPlain (*processor, "glide", 0.5f);
                                   // Writes the new value into the tree now instead of at its next
                                   // timer call, so there is something to undo.
                                   processor->apvts.copyState(); },           true,  false },
        { "Undo clicked", [undo] { undo->triggerClick(); },                  false, true },
        { "Redo clicked", [redo] { redo->triggerClick(); },                  true,  false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.action();
        // triggerClick only posts a message, and the buttons change on a tick, so messages must
        // run before the states are read.
        pumpMessagesUntil ([&] { return undo->isEnabled() == step.undoOn && redo->isEnabled() == step.redoOn; });
        EXPECT_EQ (undo->isEnabled(), step.undoOn);
        EXPECT_EQ (redo->isEnabled(), step.redoOn);
    }
}
