/*
 * Checks the knob's context menu in three parts: the items built from the current routings, the
 * slider row that edits one amount, and the handling of the chosen item's id. No menu is opened on
 * screen; buildMenu's result is read item by item, and handleMenuResult is called with the id a
 * choice would return. Ids tie the parts together: 1 resets, 2 removes all modulation, and 100
 * plus a slot's index removes that slot's routing. A knob sees routings only after
 * refreshModulation, so each test calls it first.
 */
#include "ModDragHost.h"

#include "params/ParamBlocks.h"

#include <functional>

namespace
{
    // Turns a slot index counted from 0 into an id counted from 1: slot 6 with "dst" gives
    // "mod7_dst".
    juce::String slotId (int slot, const char* member) { return "mod" + juce::String (slot + 1) + "_" + member; }

    float raw (TonvaleProcessor& processor, const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    /** The menu as lines: "# title" for a section header, "---" for a separator, "[row]" for a
        custom row, "id: text" for an item, with " (off)" when it is disabled. */
    std::vector<juce::String> linesOf (const juce::PopupMenu& menu)
    {
        std::vector<juce::String> lines;
        // next has to be called before the first getItem, which is why it stands as the loop's
        // condition. Submenus are not entered.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
                lines.push_back ("# " + item.text);
            else if (item.isSeparator)
                lines.push_back ("---");
            else if (item.customComponent != nullptr)
                lines.push_back ("[row] " + juce::String (item.itemID));
            else
                lines.push_back (juce::String (item.itemID) + ": " + item.text + (item.isEnabled ? "" : " (off)"));
        }
        return lines;
    }

    constexpr int lfo1 = (int) tvl::ModSource::lfo1;
    constexpr int env2 = (int) tvl::ModSource::env2;
    constexpr int macro3 = (int) tvl::ModSource::macro3;
    const juce::String fullNote = "4: All 32 modulation slots are in use: remove a routing to add another (off)";
}

using KnobMenuTest = EditorFixture;

TEST_F (KnobMenuTest, BuildsItsItemsFromTheRoutingsAndTheFreeSlots)
{
    // Fills all 32 slots with routings to Resonance, so the same setup gives Cutoff a full matrix
    // without a routing of its own and Resonance one with 32 of them.
    const auto fillMatrix = [] (TonvaleProcessor& p) { for (int k = 0; k < 32; ++k) routeTo (p, k, macro3, "flt_reso", 0.1f); };

    struct Case
    {
        const char* name;
        const char* param;
        std::function<void (TonvaleProcessor&)> setUp;
        std::vector<juce::String> lines;
    };

    // The removal ids follow the slot and not the row: slots 2, 5 and 9 give 102, 105 and 109.
    // Item 2 is expected with three routings but not with one, where it would do the same as the
    // single removal.
    const Case cases[] = {
        { "no destination", "glide", [] (TonvaleProcessor&) {},
          { "# Glide", "1: Reset to default" } },
        { "no routing, a slot free", "flt_cutoff", [] (TonvaleProcessor&) {},
          { "# Cutoff", "1: Reset to default", "3: Drag an LFO, envelope or macro onto this knob to modulate it (off)" } },
        { "no routing, the matrix full", "flt_cutoff", fillMatrix,
          { "# Cutoff", "1: Reset to default", fullNote } },
        { "one routing", "flt_cutoff", [] (TonvaleProcessor& p) { routeTo (p, 6, lfo1, "flt_cutoff", 0.3f); },
          { "# Cutoff", "1: Reset to default", "---", "# Modulation (drag the sliders)", "[row] -1", "---", "106: Remove LFO 1" } },
        { "three routings", "flt_cutoff",
          [] (TonvaleProcessor& p) { routeTo (p, 2, env2, "flt_cutoff", 0.3f); routeTo (p, 5, lfo1, "flt_cutoff", -0.2f); routeTo (p, 9, macro3, "flt_cutoff", 0.5f); },
          { "# Cutoff", "1: Reset to default", "---", "# Modulation (drag the sliders)", "[row] -1", "[row] -1", "[row] -1", "---",
            "102: Remove Env 2", "105: Remove LFO 1", "109: Remove Macro 3", "2: Remove all modulation" } },
        { "a routing, the matrix full", "flt_reso", fillMatrix,
          { "# Resonance", "1: Reset to default", "---", "# Modulation (drag the sliders)" } },   // checked up to here below
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor per case; what was bound to the last one goes first.
        TearDown();
        SetUp();
        c.setUp (*processor);
        ui::Knob knob (processor->apvts, tvl::findParam (c.param), {});
        knob.refreshModulation (0.0f, tvl::ModSource::none);

        auto lines = linesOf (knob.buildMenu());
        // Only the last case lists exactly four lines, and that length marks it as a prefix. Its
        // 32 rows are counted and its closing note is checked here, then the list is cut to four
        // so that the comparison below works for it too. Another case with four lines would have
        // anything beyond them cut off as well.
        if (c.lines.size() == 4 && lines.size() > 4)   // the full matrix routed to one knob: 32 rows
        {
            EXPECT_EQ (std::count (lines.begin(), lines.end(), "[row] -1"), 32);
            EXPECT_EQ (lines.back(), fullNote);
            lines.resize (4);
        }
        EXPECT_EQ (lines, c.lines);
    }
}

TEST_F (KnobMenuTest, AnAmountRowIsBoundToItsRoutingsAmount)
{
    routeTo (*processor, 4, lfo1, "flt_cutoff", 0.3f);
    ui::Knob knob (processor->apvts, tvl::findParam ("flt_cutoff"), {});
    knob.refreshModulation (0.0f, tvl::ModSource::none);
    const auto menu = knob.buildMenu();

    // A plain pointer into the menu's item, so menu has to stay alive for as long as row is used.
    juce::PopupMenu::CustomComponent* row = nullptr;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().customComponent != nullptr)
            row = it.getItem().customComponent.get();
    ASSERT_NE (row, nullptr);

    int w = 0, h = 0;
    row->getIdealSize (w, h);
    EXPECT_EQ (w, 260);
    EXPECT_EQ (h, 28);
    // A click in the row must not count as choosing the item, or using the slider would close the
    // menu.
    EXPECT_FALSE (row->isTriggeredAutomatically());

    // The slider's bounds are set when the row is resized, so the row gets its ideal size before
    // they are checked.
    row->setSize (260, 28);
    auto* slider = dynamic_cast<juce::Slider*> (row->getChildComponent (0));
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (80, 4, 136, 20));
    EXPECT_NEAR (slider->getValue(), 0.3, 1.0e-6);
    // The synchronous notification carries the value to the parameter before the next line reads
    // it. Slot 4 is mod5_amt.
    slider->setValue (-0.45, juce::sendNotificationSync);
    EXPECT_NEAR (raw (*processor, "mod5_amt"), -0.45f, 1.0e-6f);
}

TEST_F (KnobMenuTest, TheResultHandlerRemovesAndResetsEachAsOneUndoStep)
{
    struct Case
    {
        const char* name;
        int itemId;
        std::vector<int> clearedSlots;   // of 2, 5, 9 (routed) and 12 (destination, no source)
        bool resetsValue;
        size_t modsLeft;
    };

    const Case cases[] = {
        { "remove the LFO",  105, { 5 },            false, 2 },
        { "remove all",      2,   { 2, 5, 9, 12 },  false, 0 },
        { "reset",           1,   {},               true,  3 },
        { "dismissed",       0,   {},               false, 3 },
        { "the hint",        3,   {},               false, 3 },
        { "an amount row",   -1,  {},               false, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor per case; what was bound to the last one goes first.
        TearDown();
        SetUp();
        routeTo (*processor, 2, env2, "flt_cutoff", 0.3f);
        routeTo (*processor, 5, lfo1, "flt_cutoff", -0.2f);
        routeTo (*processor, 9, macro3, "flt_cutoff", 0.5f);
        // A slot with a destination but no source is not counted among the knob's routings, which
        // is why modsLeft is 3 and not 4 when nothing is removed. Removing all still has to clear
        // it.
        routeTo (*processor, 12, 0, "flt_cutoff", 0.7f);
        // Routed to another knob from the same LFO: no choice on the Cutoff knob may touch it.
        routeTo (*processor, 20, lfo1, "flt_reso", 0.4f);
        setPlain (*processor, "flt_cutoff", 900.0f);
        // copyState writes pending parameter values into the tree. Doing so before the new
        // transaction begins keeps the setup out of the undo step that the menu choice makes.
        processor->apvts.copyState();
        processor->undoManager.beginNewTransaction();

        ui::Knob knob (processor->apvts, tvl::findParam ("flt_cutoff"), {});
        knob.setSize (62, 62);
        knob.refreshModulation (0.1f, tvl::ModSource::none);
        const auto before = processor->apvts.copyState().createXml()->toString();

        knob.handleMenuResult (c.itemId);

        for (int slot : { 2, 5, 9, 12, 20 })
        {
            SCOPED_TRACE (slot);
            const bool cleared = std::find (c.clearedSlots.begin(), c.clearedSlots.end(), slot) != c.clearedSlots.end();
            // Comparing the two truth values checks both directions: a cleared slot must have
            // destination 0, and a slot that was not cleared must still have one.
            EXPECT_EQ (raw (*processor, slotId (slot, "dst")) == 0.0f, cleared);
            if (cleared)
            {
                EXPECT_EQ (raw (*processor, slotId (slot, "src")), 0.0f);
                EXPECT_EQ (processor->apvts.getParameter (slotId (slot, "amt"))->getValue(), 0.5f);   // amount 0
            }
        }
        const auto defaultCutoff = tvl::paramSpecs()[(size_t) tvl::findParam ("flt_cutoff")].defaultValue;
        EXPECT_EQ (raw (*processor, "flt_cutoff") == defaultCutoff, c.resetsValue);
        EXPECT_EQ (knob.getMods().size(), c.modsLeft);   // rescanned at once

        // One undo step takes the whole choice back; a choice that changes nothing adds none.
        if (! c.clearedSlots.empty() || c.resetsValue)
            processor->undoManager.undo();
        EXPECT_EQ (processor->apvts.copyState().createXml()->toString(), before);
    }
}
