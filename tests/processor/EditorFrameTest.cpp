/*
 * Opens the processor's editor the way a host does, checks its starting size and resize limits,
 * then enlarges it to show that the content is scaled by a transform instead of being laid out
 * anew.
 */
#include "ProcessorFixture.h"

#include "ui/views/PluginEditor.h"

using EditorFrame = ProcessorFixture;

TEST_F (EditorFrame, StartsAt1200By840AndResizesAtTheFixedRatio)
{
    ASSERT_TRUE (processor->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (dynamic_cast<TonvaleEditor*> (editor.get()), nullptr);

    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 840);
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 900);
    EXPECT_EQ (constrainer->getMinimumHeight(), 630);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2400);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1680);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1200.0 / 840.0);

    // The content keeps its 1200 x 840 layout and is scaled by the width.
    auto* content = editor->getChildComponent (0);
    ASSERT_NE (content, nullptr);
    editor->setSize (1800, 1260);
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 1200, 840));
    EXPECT_EQ (content->getTransform(), juce::AffineTransform::scale (1.5f));
    EXPECT_EQ (editor->getLocalArea (content, content->getLocalBounds()), editor->getLocalBounds());

    // The processor remembers its active editor, so it must be told before the unique_ptr destroys
    // that editor at the end of the scope; otherwise it would keep a dangling pointer.
    processor->editorBeingDeleted (editor.get());
}
