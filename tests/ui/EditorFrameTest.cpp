#include "EditorFixture.h"

using EditorFrame = EditorFixture;

TEST_F (EditorFrame, StartsAt1200By840AndResizesAtTheFixedRatio)
{
    auto& editor = openEditor();

    EXPECT_EQ (editor.getWidth(), 1200);
    EXPECT_EQ (editor.getHeight(), 840);
    EXPECT_TRUE (editor.isResizable());

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 900);
    EXPECT_EQ (constrainer->getMinimumHeight(), 630);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2400);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1680);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1200.0 / 840.0);

    // The main view keeps its 1200 x 840 layout and is scaled by the width.
    auto& view = mainView();
    editor.setSize (1800, 1260);
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 1200, 840));
    EXPECT_EQ (view.getTransform(), juce::AffineTransform::scale (1.5f));
    EXPECT_EQ (editor.getLocalArea (&view, view.getLocalBounds()), editor.getLocalBounds());
}

TEST_F (EditorFrame, ConstrainerKeepsTheWindowWithinItsLimits)
{
    auto& editor = openEditor();
    auto* constrainer = editor.getConstrainer();

    // Asked sizes beyond the limits, and off the ratio; the answer always keeps 1200:840.
    const juce::Rectangle<int> asked[] = { { 0, 0, 600, 420 }, { 0, 0, 3000, 2100 }, { 0, 0, 1800, 900 }, { 0, 0, 1000, 1500 } };

    for (auto bounds : asked)
    {
        SCOPED_TRACE (bounds.toString());
        constrainer->checkBounds (bounds, editor.getBounds(), { 0, 0, 4000, 4000 }, false, false, true, true);
        EXPECT_GE (bounds.getWidth(), 900);
        EXPECT_LE (bounds.getWidth(), 2400);
        EXPECT_NEAR (bounds.getHeight(), bounds.getWidth() * 840 / 1200, 1);
    }
}

TEST_F (EditorFrame, DestroyingTheEditorWithWorkPendingLeavesNoTickAndStillDeliversItsMessages)
{
    // A held chord makes the output loud, so the header's glitch bursts are often under way.
    juce::MidiBuffer chord;
    for (int note : { 48, 55, 60, 64 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
    processBlocks (20, chord);
    ASSERT_GT (processor->peakLeft.load(), 0.1f);

    // A listener of the processor's own sees each message that was pending at the close arrive
    // after it. (A listener the editor left behind would be called on freed memory, which only
    // a run under AddressSanitizer shows for certain.)
    struct Deliveries : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } deliveries;
    processor->presetChanged.addChangeListener (&deliveries);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        openEditor();
        ASSERT_TRUE (waitForTicks (33, 3 + round));   // the header's: a different point of a burst each time
        processor->presetChanged.sendChangeMessage();
        closeEditor();
        EXPECT_EQ (ui::SharedTick::numTimers(), 0) << "a tick outlived the editor";
        EXPECT_EQ (deliveries.count, round);
        dispatchPendingMessages();
        EXPECT_EQ (deliveries.count, round + 1);
    }

    processor->presetChanged.removeChangeListener (&deliveries);
}
