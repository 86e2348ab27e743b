/*
 * Works the LFO tabs with a mouse and checks which LFO the page then edits. The cases share one
 * page and run in order, so each starts from the selection left by the one before.
 */
#include "ModPageFixture.h"

using LfoTabsTest = ModPageFixture;

TEST_F (LfoTabsTest, AClickSelectsItsLfoButAPressMovedMoreThan3PixelsDoesNot)
{
    struct Case { const char* name; int tab; float by; int selected; };
    // The third case expects 5 because the second left it selected.
    const Case cases[] = {
        { "click on LFO 4",              3, 0.0f,  3 },
        { "3 pixels still a click",      5, 3.0f,  5 },
        { "10 pixels, still over it",    1, 10.0f, 5 },
        { "click on LFO 1",              0, 0.0f,  0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& tab = page->getLfoTab (c.tab);
        EXPECT_EQ (tab.getTooltip(), "Click to edit. Drag onto any knob to modulate it.");

        PeerMouse mouse (*editor);
        // Starting 12 pixels left of the centre, a 10 pixel drag ends 2 pixels short of it.
        mouse.press (inWindow (tab, tab.getLocalBounds().getCentre().toFloat() - juce::Point<float> (12.0f, 0.0f)));
        mouse.dragBy ({ c.by, 0.0f });
        mouse.release();
        EXPECT_EQ (page->getCurrentLfo(), c.selected);
        EXPECT_TRUE (page->getLfoTab (c.selected).isSelected());
    }
}
