/*
 * Checks the oscillator page without opening a window: its pixel layout at one fixed size, the
 * order of its knobs, its combo boxes and the two ways to ask for a table editor. The fixture
 * supplies the processor, and each test gets a page built on it that adds its knobs to a list
 * owned by the test class. Setting the size lays the page out, so tests read bounds directly.
 * Clicks sent with triggerClick arrive as messages, so a test must dispatch them before it looks
 * at their effect.
 */
#include "EditorFixture.h"
#include "MouseInput.h"

#include "ui/views/pages/OscPage.h"

namespace
{
    /** The page with its controls in reach. */
    struct TestOscPage : ui::OscPage
    {
        using ui::OscPage::OscPage;
        using ui::OscPage::oscs;
        using ui::OscPage::filters;
        using ui::OscPage::subPanel;
        using ui::OscPage::noisePanel;
        using ui::OscPage::subKnobs;
        using ui::OscPage::noiseKnobs;
        using ui::OscPage::subRoute;
        using ui::OscPage::noiseRoute;
        using ui::OscPage::routingCombo;
        using ui::OscPage::panels;
    };

    using Box = juce::Rectangle<int>;

    /** Each knob's width, and whether the row runs side by side from x at y. */
    void expectRow (const std::vector<ui::Knob*>& knobs, int x, int y, int width, int height)
    {
        // The step between knobs equals their width, so they touch: from x 6 at width 61, the
        // third knob starts at 6 + 2 * 61 = 128.
        for (size_t k = 0; k < knobs.size(); ++k)
            EXPECT_EQ (knobs[k]->getBounds(), Box (x + (int) k * width, y, width, height)) << "knob " << k;
    }

    class OscPageTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            // The base comes first because the page is built on the processor it provides.
            EditorFixture::SetUp();
            page = std::make_unique<TestOscPage> (*processor, allKnobs);
            page->setSize (1168, 520);
        }

        void TearDown() override
        {
            // The page goes while the processor its controls are bound to still exists. The
            // pointers left in allKnobs dangle from here on and must not be read.
            page.reset();
            EditorFixture::TearDown();
        }

        Box panelArea (int index) const { return page->panels[(size_t) index].area; }

        // Declared before page, so it outlives the page that fills it.
        std::vector<ui::Knob*> allKnobs;
        std::unique_ptr<TestOscPage> page;
    };
}

TEST_F (OscPageTest, LaysOutSevenPanelsAt1168By520)
{
    // Oscillator columns 381 wide with 12-pixel gaps; knobs 73 wide, warp combos 116.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto& osc = page->oscs[(size_t) i];
        // 381 + 12 = 393 from column to column; the third starts at 786 and ends at 1167, one
        // pixel short of the page's edge.
        const int x0 = 393 * i;
        EXPECT_EQ (panelArea (osc.panelIndex), Box (x0, 0, 381, 316));
        EXPECT_EQ (osc.power->getBounds(), Box (x0 + 8, 7, 24, 24));
        EXPECT_EQ (osc.tableCombo->getBounds(), Box (x0 + 96, 8, 118, 22));
        EXPECT_EQ (osc.editButton->getBounds(), Box (x0 + 218, 8, 46, 22));
        EXPECT_EQ (osc.routeCombo->getBounds(), Box (x0 + 297, 8, 76, 22));
        EXPECT_EQ (osc.display->getBounds(), Box (x0 + 10, 36, 361, 92));
        expectRow (osc.row1, x0 + 6, 130, 73, 60);
        expectRow (osc.row2, x0 + 6, 190, 73, 60);
        // Each warp combo is followed by its knob after 2 pixels (126 to 128), and the second pair
        // follows the first after 4 (186 to 190).
        EXPECT_EQ (osc.warp1Combo->getBounds(), Box (x0 + 10, 270, 116, 22));
        EXPECT_EQ (osc.warp1Knob->getBounds(), Box (x0 + 128, 252, 58, 60));
        EXPECT_EQ (osc.warp2Combo->getBounds(), Box (x0 + 190, 270, 116, 22));
        EXPECT_EQ (osc.warp2Knob->getBounds(), Box (x0 + 308, 252, 58, 60));
    }

    // The lower strip starts 12 below the oscillators (316 + 12 = 328) and ends at the page's
    // bottom, 328 + 192 = 520.
    EXPECT_EQ (panelArea (page->subPanel), Box (0, 328, 196, 192));
    EXPECT_EQ (page->subRoute->getBounds(), Box (112, 336, 76, 22));
    expectRow (page->subKnobs, 6, 412, 61, 72);
    EXPECT_EQ (panelArea (page->noisePanel), Box (204, 328, 196, 192));
    EXPECT_EQ (page->noiseRoute->getBounds(), Box (316, 336, 76, 22));
    // The two knobs take 136 of the panel's 196 pixels, which leaves 30 on either side: 204 + 30 =
    // 234.
    expectRow (page->noiseKnobs, 234, 412, 68, 72);

    // Filter panels 376 wide; the second ends at the page's right edge.
    for (int f = 0; f < 2; ++f)
    {
        SCOPED_TRACE (f);
        const auto& filter = page->filters[(size_t) f];
        const int x = 408 + 384 * f;
        EXPECT_EQ (panelArea (filter.panelIndex), Box (x, 328, 376, 192));
        EXPECT_EQ (filter.power->getBounds(), Box (x + 8, 335, 24, 24));
        EXPECT_EQ (filter.typeCombo->getBounds(), Box (x + 244, 336, 124, 22));
        EXPECT_EQ (filter.display->getBounds(), Box (x + 10, 364, 172, 146));
        expectRow (filter.row1, x + 188, 362, 60, 72);
        // The lower row starts half a knob's width further right than the upper one.
        expectRow (filter.row2, x + 218, 436, 60, 72);
    }

    EXPECT_EQ (panelArea (page->filters[1].panelIndex).getRight(), 1168);
    // That is the second filter's type box, at 792 + 244 = 1036; this one ends at 936 + 92 = 1028.
    EXPECT_EQ (page->routingCombo->getBounds(), Box (936, 336, 92, 22));   // 8 left of the type box
}

TEST_F (OscPageTest, KnobsReachTheKnobListInPanelOrder)
{
    std::vector<std::pair<int, juce::String>> expected;
    const auto add = [&expected] (int index, const char* label) { expected.emplace_back (index, label); };

    for (int i = 0; i < 3; ++i)
    {
        // Each oscillator's parameters start 17 after the last one's, at 9, 26 and 43, so the
        // third Position is 45. The offsets below follow the knobs' order on the panel, not the
        // parameter table's.
        const int b = 9 + 17 * i;
        // Only the first entry names std::pair: the list's type is deduced from it, and the braced
        // entries convert to it.
        for (auto [offset, label] : { std::pair (2, "Position"), { 6, "Level" }, { 7, "Pan" }, { 3, "Octave" }, { 4, "Semi" },
                                      { 5, "Fine" }, { 8, "Unison" }, { 9, "Detune" }, { 10, "Width" }, { 11, "Phase" },
                                      { 13, "Warp 1" }, { 15, "Warp 2" } })
            add (b + offset, label);
    }

    add (62, "Octave"); add (63, "Level"); add (64, "Pan");
    add (68, "Level"); add (69, "Pan");

    for (int c : { 71, 78 })
    {
        add (c + 2, "Cutoff"); add (c + 3, "Reso"); add (c + 4, "Drive");
        add (c + 5, "Key"); add (c + 6, "Mix");
    }

    // Three oscillators of 12, 3 for sub, 2 for noise and two filters of 5 make 51. Both sizes are
    // asserted because the loop below indexes both lists with one counter.
    ASSERT_EQ (allKnobs.size(), 51u);
    ASSERT_EQ (expected.size(), 51u);
    for (size_t k = 0; k < allKnobs.size(); ++k)
    {
        EXPECT_EQ (allKnobs[k]->getParamIndex(), expected[k].first) << "knob " << k;
        EXPECT_EQ (allKnobs[k]->label, expected[k].second) << "knob " << k;
    }
}

TEST_F (OscPageTest, CombosListTheirChoicesAndFollowTheirParameters)
{
    std::vector<juce::ComboBox*> routes { page->subRoute, page->noiseRoute };
    for (auto& osc : page->oscs)
        routes.push_back (osc.routeCombo);

    for (auto* box : routes)
    {
        ASSERT_EQ (box->getNumItems(), 4);
        const char* labels[] = { "Filter 1", "Filter 2", "Both", "Direct" };
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (box->getItemText (k), labels[k]);
            // Item ids are one above the choice's index, since a JUCE combo box keeps 0 for
            // "nothing selected".
            EXPECT_EQ (box->getItemId (k), k + 1);
        }
    }

    // Only the third oscillator's table changes; the first must keep its own text, which shows
    // that the boxes are not bound to one another's parameters.
    setPlain (*processor, "osc_c_table", 5.0f);
    dispatchPendingMessages();
    EXPECT_EQ (page->oscs[2].tableCombo->getText(), "User Table");
    EXPECT_EQ (page->oscs[0].tableCombo->getText(), "Basic Shapes");

    const auto warpTip = page->oscs[1].warp1Combo->getTooltip();
    EXPECT_TRUE (warpTip.startsWith ("Warp: bend, sync or fold"));
    EXPECT_EQ (page->oscs[1].warp2Combo->getTooltip(), warpTip);
    EXPECT_EQ (page->routingCombo->getText(), "Serial");
}

TEST_F (OscPageTest, EditAndADoubleClickOnTheDisplayAskForTheSameOscillatorsEditor)
{
    const auto doubleClickOn = [] (juce::Component& c) { return mouseEventOn (c, { 20.0f, 20.0f }, 2); };

    // Without an owner, neither does anything.
    page->oscs[1].editButton->triggerClick();
    page->oscs[1].display->mouseDoubleClick (doubleClickOn (*page->oscs[1].display));
    // This delivers the pending click while onEditTable is still empty. Left until later, it would
    // reach the callback set below and add a third 1 to the list.
    dispatchPendingMessages();

    std::vector<int> asked;
    page->onEditTable = [&asked] (int osc) { asked.push_back (osc); };

    for (int i : { 1, 0, 2 })
    {
        page->oscs[(size_t) i].editButton->triggerClick();
        // The click is delivered before the double click, which is a direct call, so each
        // oscillator's two requests stay next to each other in the list.
        dispatchPendingMessages();
        page->oscs[(size_t) i].display->mouseDoubleClick (doubleClickOn (*page->oscs[(size_t) i].display));
    }

    EXPECT_EQ (asked, (std::vector<int> { 1, 1, 0, 0, 2, 2 }));
}
