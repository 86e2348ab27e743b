/*
 * Builds the arp page without the rest of the editor and checks its layout, its parameter bindings
 * and the chord controls that change with chord_mode. The tests reach the controls by child index,
 * so they depend on the order in which the page adds its children. Parameters are moved through
 * the processor; where the page has to swap its face, the test then calls timerCallback() itself,
 * so a change that needs a second tick fails. The label test goes by painted pixels, since the
 * labels are not among the page's children.
 */
#include "EditorFixture.h"
#include "PaintProbe.h"

#include "ui/views/pages/ArpPage.h"
#include "ui/views/pages/ArpView.h"
#include "ui/views/pages/ChordView.h"

#include <functional>

namespace
{
    /** The page's children, in the order it adds them. */
    enum Child
    {
        // The values serve as child indices, so a control added to the page needs its name at the
        // same place here. numChildren stays last and thereby equals the count, 17.
        arpPower, arpMode, arpRate, latch, octaves, gate, swing, arpView,
        chordPower, chordMode, chordKey, chordScale, chordSize, whiteKeys, chordType, spread, chordView,
        numChildren
    };

    /** The largest blue level in area: dim text reaches 0x8c, the glass panel stays near 0x28. */
    int maxBlue (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Starting at 0 makes an empty area give 0, which reads as no text.
        int most = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = juce::jmax (most, (int) image.getPixelAt (x, y).getBlue());
        return most;
    }
}

/** The page alone at the size the main view gives it. */
class ArpPageTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the page's constructor takes the processor.
        EditorFixture::SetUp();
        page = std::make_unique<ui::ArpPage> (*processor, allKnobs);
        // The expected bounds in the layout test hold for this size only: the chord view ends at x
        // 782 + 372 = 1154 and y 124 + 382 = 506, 14 short of both edges.
        page->setBounds (0, 0, 1168, 520);
    }

    void TearDown() override
    {
        // The page refers to the processor, so it goes before the base fixture is torn down; left
        // to the destructor, it would go after.
        page.reset();
        EditorFixture::TearDown();
    }

    // getChildComponent() gives null for an index out of range, so c must be below the page's
    // child count.
    juce::Component& child (Child c) { return *page->getChildComponent (c); }

    // Filled by the page as it is built. The pointers are not owned and dangle once the page is
    // reset.
    std::vector<ui::Knob*> allKnobs;
    std::unique_ptr<ui::ArpPage> page;
};

TEST_F (ArpPageTest, PlacesEveryControlBoundToItsParameter)
{
    // Fatal on purpose: with too few children, child() below would dereference null.
    ASSERT_EQ (page->getNumChildComponents(), numChildren);

    // id: the bound parameter, moved to value to see the control follow; empty for the views.
    struct Case { Child child; juce::Rectangle<int> bounds; const char* id; float value; const char* text; const char* tooltip; };
    // The chord key box and the chord type box share the corner (782, 58), since only one of them
    // is visible at a time. Bounds are checked for hidden controls too.
    const Case cases[] = {
        { arpPower,   { 8, 7, 24, 24 },       "arp_on",       1.0f, "", "" },
        { arpMode,    { 14, 58, 160, 24 },    "arp_mode",     3.0f, "", "" },
        { arpRate,    { 184, 58, 110, 24 },   "arp_div",      5.0f, "", "" },
        { latch,      { 304, 58, 70, 24 },    "arp_latch",    1.0f, "Latch", "Keep playing after you let go; the next chord replaces it" },
        { octaves,    { 400, 30, 113, 76 },   "arp_octaves",  0.0f, "Octaves", "" },
        { gate,       { 513, 30, 113, 76 },   "arp_gate",     0.0f, "Gate", "" },
        { swing,      { 626, 30, 113, 76 },   "arp_swing",    0.0f, "Swing", "" },
        { arpView,    { 14, 116, 732, 370 },  "",             0.0f, "", "" },
        { chordPower, { 776, 7, 24, 24 },     "chord_on",     1.0f, "", "" },
        { chordMode,  { 1040, 8, 120, 22 },   "chord_mode",   1.0f, "",
          "In Key: every key plays the right chord for your key. Fixed Shape: every key plays the same chord shape" },
        { chordKey,   { 782, 58, 64, 24 },    "chord_key",    4.0f, "", "" },
        { chordScale, { 854, 58, 140, 24 },   "chord_scale",  3.0f, "", "" },
        { chordSize,  { 1002, 58, 80, 24 },   "chord_size",   2.0f, "", "" },
        { whiteKeys,  { 782, 92, 104, 24 },   "chord_white",  1.0f, "White Keys", "Play only white keys: C, D, E... play chords 1-7 of your key" },
        { chordType,  { 782, 58, 170, 24 },   "chord_type",   7.0f, "", "" },
        { spread,     { 1090, 34, 66, 76 },   "chord_spread", 0.0f, "Spread", "" },
        { chordView,  { 782, 124, 372, 382 }, "",             0.0f, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.child);
        auto& control = child (c.child);
        EXPECT_EQ (control.getBounds(), c.bounds);

        // The two views match none of the three casts, so only their bounds are checked. For
        // knobs, value and tooltip are not read.
        if (auto* knob = dynamic_cast<ui::Knob*> (&control))
        {
            EXPECT_EQ (knob->getParamIndex(), tvl::findParam (c.id));
            EXPECT_EQ (knob->label, c.text);
        }
        else if (auto* box = dynamic_cast<juce::ComboBox*> (&control))
        {
            setPlain (*processor, c.id, c.value);
            // A choice parameter's plain value is the item's index: arp_div at 5 must select the
            // sixth item.
            EXPECT_EQ (box->getSelectedItemIndex(), (int) c.value);
            EXPECT_EQ (box->getTooltip(), c.tooltip);
        }
        else if (auto* button = dynamic_cast<juce::Button*> (&control))
        {
            setPlain (*processor, c.id, c.value);
            EXPECT_TRUE (button->getToggleState());
            EXPECT_EQ (button->getButtonText(), c.text);
            EXPECT_EQ (button->getTooltip(), c.tooltip);
        }
    }

    // Vector equality also fixes the order and rules out further knobs: the three of the arp
    // first, then spread.
    EXPECT_EQ (allKnobs, (std::vector<ui::Knob*> { dynamic_cast<ui::Knob*> (&child (octaves)), dynamic_cast<ui::Knob*> (&child (gate)),
                                                   dynamic_cast<ui::Knob*> (&child (swing)), dynamic_cast<ui::Knob*> (&child (spread)) }));
}

TEST_F (ArpPageTest, SwapsTheChordFaceWithinOneTickOfAModeChangeByAnyRoute)
{
    auto& modeBox = dynamic_cast<juce::ComboBox&> (child (chordMode));
    const auto fixedPreset = R"({"format": "tonvale-preset", "name": "Shapes", "params": {"chord_mode": "fixed"}})";

    struct Case { const char* route; std::function<void()> change; bool inKey; };
    // The cases run in order, each flipping the face the one before left, so none can pass by
    // doing nothing. In the undo case copyState() first writes the parameter values into the state
    // tree, which gives undo() the mode change to take back.
    const Case cases[] = {
        { "the mode box",  [&] { modeBox.setSelectedId (2, juce::sendNotificationSync); },        false },
        { "undo",          [&] { processor->apvts.copyState(); processor->undoManager.undo(); },   true },
        { "a preset",      [&] { ASSERT_TRUE (processor->loadStateJson (fixedPreset)); },          false },
        { "a parameter write", [&] { setPlain (*processor, "chord_mode", 0.0f); },                true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.route);
        // Keeps each route's change in an undo step of its own.
        processor->undoManager.beginNewTransaction();
        c.change();
        page->timerCallback();

        EXPECT_EQ (page->isInKeyFaceShown(), c.inKey);
        // The four In Key controls must agree with one another, the chord type box must be their
        // opposite, and spread belongs to both faces.
        for (auto inKeyControl : { chordKey, chordScale, chordSize, whiteKeys })
            EXPECT_EQ (child (inKeyControl).isVisible(), c.inKey) << inKeyControl;
        EXPECT_EQ (child (chordType).isVisible(), ! c.inKey);
        EXPECT_TRUE (child (spread).isVisible());
    }
}

TEST_F (ArpPageTest, LabelsFollowTheFaceInTheSameTick)
{
    // "Scale" and "Chords" belong to In Key alone; nothing else is drawn where they are.
    const juce::Rectangle<int> scaleLabel (854, 40, 60, 14), chordsLabel (1002, 40, 60, 14);
    // 0x70 (112) lies between the dim text's 0x8c (140) and the panel's 0x28 (40), with room for
    // blending on both sides.
    constexpr int textBlue = 0x70;

    // Finding both labels first proves that the rectangles cover them; otherwise their absence
    // later would show nothing.
    auto image = paintToImage (*page);
    EXPECT_GT (maxBlue (image, scaleLabel), textBlue);
    EXPECT_GT (maxBlue (image, chordsLabel), textBlue);

    setPlain (*processor, "chord_mode", 1.0f);
    page->timerCallback();
    image = paintToImage (*page);
    EXPECT_LT (maxBlue (image, scaleLabel), textBlue);
    EXPECT_LT (maxBlue (image, chordsLabel), textBlue);
}
