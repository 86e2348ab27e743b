/*
 * Checks the sixteen modulation source chips of the main view and the drag overlay stacked above
 * them. The first test compares the chips, in order, with a table and checks that the overlay
 * covers the whole view; the second moves a mouse over a chip and expects the overlay to name that
 * chip's source.
 */
#include "EditorFixture.h"
#include "MouseInput.h"

using MainViewChipsTest = EditorFixture;

TEST_F (MainViewChipsTest, SixteenChipsBesideTheTabsAndTheOverlayOverEverything)
{
    openEditor();
    auto& view = mainView();
    const auto& chips = view.getSourceChips();
    ASSERT_EQ (chips.size(), 16u);

    struct Case { const char* text; int source; int x; };
    // Within a group the chips step by 38: 35 wide and a gap of 3. Between groups the step is 46,
    // as from 826 to 872.
    const Case cases[] = {
        { "L1", 5, 560 },   { "L2", 6, 598 },   { "L3", 7, 636 },   { "L4", 8, 674 },
        { "L5", 9, 712 },   { "L6", 10, 750 },  { "L7", 11, 788 },  { "L8", 12, 826 },
        { "E1", 1, 872 },   { "E2", 2, 910 },   { "E3", 3, 948 },   { "E4", 4, 986 },
        { "M1", 17, 1032 }, { "M2", 18, 1070 }, { "M3", 19, 1108 }, { "M4", 20, 1146 },
    };

    for (size_t i = 0; i < chips.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.text);
        auto& chip = *chips[i];
        EXPECT_EQ (chip.getText(), c.text);
        EXPECT_EQ (chip.getProperties()["label"].toString(), c.text);
        EXPECT_EQ ((int) chip.getSourceId(), c.source);
        EXPECT_EQ (chip.getBounds(), juce::Rectangle<int> (c.x, 73, 35, 22));
        EXPECT_TRUE (chip.isVisible());
        EXPECT_EQ (chip.getParentComponent(), &view);
        EXPECT_EQ (chip.getTooltip(), "Drag onto any knob to modulate it. Hover to see what it already modulates.");
    }

    auto& overlay = view.getDragOverlay();
    // JUCE paints later children above earlier ones, so the last child is the topmost.
    EXPECT_EQ (view.getChildComponent (view.getNumChildComponents() - 1), &overlay);
    EXPECT_EQ (overlay.getBounds(), view.getLocalBounds());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (ui::ModDragOverlay::findFor (*chips.front()), &overlay);
}

TEST_F (MainViewChipsTest, HoveringAChipThroughTheOverlayNamesItsSourceToTheTick)
{
    openEditorOnDesktop();
    auto& view = mainView();
    // Eight L chips and four E chips come first, so M1 is at 12 and M2 at 13.
    auto& m2 = *view.getSourceChips()[13];
    PeerMouse mouse (*editor);

    mouse.moveTo (m2.getBounds().getCentre().toFloat());
    EXPECT_EQ (view.getDragOverlay().getHoverSource(), tvl::ModSource::macro2);
    EXPECT_EQ (view.getDragOverlay().getHighlightSource(), tvl::ModSource::macro2);

    // The chips end at y 95, so this point is well below them.
    mouse.moveTo ({ 600.0f, 500.0f });
    EXPECT_EQ (view.getDragOverlay().getHoverSource(), tvl::ModSource::none);
}
