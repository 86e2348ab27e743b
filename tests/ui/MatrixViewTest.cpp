/*
 * Tests the modulation matrix page: the layout of its 32 slots, the link between its controls and
 * the slot parameters, clearing with undo, and the colour and repainting of the slot numbers.
 * Routes are written straight to the parameters through route(), and the rows are then read to see
 * that they follow. The layout and colour tests build a MatrixView directly on the processor's
 * parameters, while the others use the one inside an open editor. The repaint test puts counters
 * in place of the components' cached images, so it sees each request without a screen.
 */
#include "EditorFixture.h"
#include "MouseInput.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "engine/ModSource.h"
#include "params/ParamSpec.h"
#include "ui/views/pages/MatrixView.h"
#include "ui/widgets/Palette.h"

#include <map>

namespace
{
    /** Turns the "Matrix" tab on, as its click would, and shows its page. */
    void showMatrix (ui::MainView& view)
    {
        for (auto* child : view.getChildren())
            if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == "Matrix")
                tab->setToggleState (true, juce::dontSendNotification);
        // The tab has to be on before this call, because showPage ignores a tab that is off. The
        // toggle above is silent, so the page is not shown by a notification and must be shown
        // here.
        view.showPage (4);
    }

    // Slots count from 0 in the code and from 1 in the parameter ids: slotId (4, "amt") is
    // "mod5_amt".
    juce::String slotId (int slot, const char* member) { return "mod" + juce::String (slot + 1) + "_" + member; }

    // Source and destination are choice indices, where 0 means none; a slot counts as routed when
    // both are set.
    void route (TonvaleProcessor& processor, int slot, int source, int destination, float amount)
    {
        setPlain (processor, slotId (slot, "src"), (float) source);
        setPlain (processor, slotId (slot, "dst"), (float) destination);
        setPlain (processor, slotId (slot, "amt"), amount);
    }

    float plainOf (TonvaleProcessor& processor, const juce::String& id)
    {
        // The raw value is the plain one, such as choice 12 or amount 0.7, not the 0 to 1 value
        // the host sees.
        return processor.apvts.getRawParameterValue (id)->load();
    }

    /** Remembers the union of what was asked to repaint, by standing in as the cached image. */
    class RepaintArea : public juce::CachedComponentImage
    {
    public:
        explicit RepaintArea (juce::Component& c) : owner (c) {}

        // Grows with every request until a test resets it. An empty rectangle joined with another
        // gives the other, so after a reset one request leaves exactly its own area.
        juce::Rectangle<int> area;
        int requests = 0;

        // Draws the component directly and keeps no image, so installing this does not change what
        // is painted.
        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, true); }
        bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
        // Returning true lets the request travel on to the parent as usual; false would end it
        // here.
        bool invalidate (const juce::Rectangle<int>& r) override { area = area.getUnion (r); ++requests; return true; }
        void releaseResources() override {}

    private:
        juce::Component& owner;
    };

    /** Counts the change gestures of every parameter. */
    struct GestureCounter : juce::AudioProcessorListener
    {
        // Keyed by parameter index. Reading a missing key creates it with 0, so a parameter
        // without a gesture compares as 0.
        std::map<int, int> begun, ended;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begun[index]; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ended[index]; }
    };
}

using MatrixViewTest = EditorFixture;

TEST_F (MatrixViewTest, LaysOutTwoColumnsOfSixteenRowsFromTheViewSize)
{
    ui::MatrixView matrix (processor->apvts);

    struct Case { int width, height, slot; juce::Rectangle<int> source, destination, amount, clear; };
    // Slot 15 is the last row of the first column: 15 rows of 29 below y 40 gives 475. Slot 16
    // starts the second column at the top, 576 further right, so x 46 becomes 622.
    const Case cases[] = {
        // The main view's size: columns 564 wide at x 14 and 590, rows 29 high from y 38.
        { 1168, 520, 0,  { 46, 40, 120, 22 },  { 186, 40, 196, 22 },  { 394, 42, 132, 19 }, { 538, 41, 40, 20 } },
        { 1168, 520, 15, { 46, 475, 120, 22 }, { 186, 475, 196, 22 }, { 394, 477, 132, 19 }, { 538, 476, 40, 20 } },
        { 1168, 520, 16, { 622, 40, 120, 22 }, { 762, 40, 196, 22 },  { 970, 42, 132, 19 }, { 1114, 41, 40, 20 } },
        // Too narrow: the destination strip is 58 wide and nothing is left for the slider, which
        // gets width 0; the combos and the button keep their sizes, centred on their strips.
        { 500, 520, 0,   { 46, 40, 120, 22 },  { 117, 40, 196, 22 },  { 248, 42, 0, 19 },   { 224, 41, 40, 20 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " wide, slot " + juce::String (c.slot + 1));
        matrix.setSize (c.width, c.height);
        auto& row = matrix.getRow (c.slot);
        EXPECT_EQ (row.sourceCombo.getBounds(), c.source);
        EXPECT_EQ (row.destinationCombo.getBounds(), c.destination);
        EXPECT_EQ (row.amountSlider.getBounds(), c.amount);
        EXPECT_EQ (row.clearButton.getBounds(), c.clear);
        EXPECT_EQ (row.clearButton.getButtonText(), "CLR");
    }
}

TEST_F (MatrixViewTest, CombosCarryTheChoicesAndFollowRoutesWrittenElsewhere)
{
    openEditor();
    auto& matrix = childOfType<ui::MatrixView> (mainView());
    EXPECT_EQ (matrix.getBounds(), juce::Rectangle<int> (16, 104, 1168, 520));

    // The expected texts come from the parameter specs of slot 0, and the first and last rows are
    // both held against them.
    const auto& sources = tvl::paramSpecs()[(size_t) tvl::modSlotParam (0, tvl::ModSlotParam::src)].choices;
    const auto& destinations = tvl::paramSpecs()[(size_t) tvl::modSlotParam (0, tvl::ModSlotParam::dst)].choices;
    ASSERT_EQ (sources.size(), 22u);
    ASSERT_EQ (destinations.size(), 99u);

    for (int slot : { 0, 31 })
    {
        auto& row = matrix.getRow (slot);
        ASSERT_EQ (row.sourceCombo.getNumItems(), 22);
        ASSERT_EQ (row.destinationCombo.getNumItems(), 99);
        for (int i = 0; i < 22; ++i)
        {
            EXPECT_EQ (row.sourceCombo.getItemId (i), i + 1);
            EXPECT_EQ (row.sourceCombo.getItemText (i), juce::String (sources[(size_t) i].label));
        }
        for (int i = 0; i < 99; ++i)
        {
            EXPECT_EQ (row.destinationCombo.getItemId (i), i + 1);
            EXPECT_EQ (row.destinationCombo.getItemText (i), juce::String (destinations[(size_t) i].label));
        }
    }

    // A drag and drop writes the same parameters; the row must show the route.
    struct Case { int slot, source, destination; float amount; };
    // The cases reach the ends of the lists: 21 and 98 are the last of 22 sources and 99
    // destinations, and 31 is the last slot.
    for (const auto& c : { Case { 0, 7, 1, 0.5f }, Case { 16, 21, 98, -1.0f }, Case { 31, 1, 42, 0.25f } })
    {
        SCOPED_TRACE (c.slot);
        route (*processor, c.slot, c.source, c.destination, c.amount);
        auto& row = matrix.getRow (c.slot);
        // Item indices equal choice indices, while the ids are one higher: source 7 is the item
        // with id 8.
        EXPECT_EQ (row.sourceCombo.getSelectedItemIndex(), c.source);
        EXPECT_EQ (row.destinationCombo.getSelectedItemIndex(), c.destination);
        EXPECT_FLOAT_EQ ((float) row.amountSlider.getValue(), c.amount);
    }

    // And a choice made in the combo reaches the parameter.
    matrix.getRow (3).destinationCombo.setSelectedItemIndex (60, juce::sendNotificationSync);
    EXPECT_EQ (plainOf (*processor, slotId (3, "dst")), 60.0f);
}

TEST_F (MatrixViewTest, ClearEmptiesTheSlotInThreeGesturesAndOneUndoStep)
{
    openEditor();
    auto& matrix = childOfType<ui::MatrixView> (mainView());
    route (*processor, 4, (int) tvl::ModSource::lfo2, 12, 0.7f);
    // copyState flushes pending parameter values into the state tree, which puts the route in the
    // undo history now. The new transaction then holds the clear alone; without these two calls,
    // undo could take the route back along with it.
    processor->apvts.copyState();
    processor->undoManager.beginNewTransaction();

    GestureCounter gestures;
    // Attached after the route is written, so the gestures counted belong to the clear.
    processor->addListener (&gestures);
    matrix.getRow (4).clearButton.onClick();
    // The counter is a local object, so it must be detached before the test ends and the processor
    // outlives it.
    processor->removeListener (&gestures);

    EXPECT_EQ (plainOf (*processor, slotId (4, "src")), 0.0f);
    EXPECT_EQ (plainOf (*processor, slotId (4, "dst")), 0.0f);
    EXPECT_EQ (plainOf (*processor, slotId (4, "amt")), 0.0f);
    // An amount of 0 sits in the middle of the parameter's range, so its normalised value is 0.5,
    // not 0.
    EXPECT_FLOAT_EQ (processor->apvts.getParameter (slotId (4, "amt"))->getValue(), 0.5f);
    EXPECT_EQ (matrix.getRow (4).sourceCombo.getSelectedItemIndex(), 0);
    EXPECT_EQ (matrix.getRow (4).destinationCombo.getSelectedItemIndex(), 0);
    EXPECT_EQ (matrix.getRow (4).amountSlider.getValue(), 0.0);

    for (int member = 0; member < 3; ++member)
    {
        const auto index = tvl::modSlotParam (4, member);
        EXPECT_EQ (gestures.begun[index], 1) << index;
        EXPECT_EQ (gestures.ended[index], 1) << index;
    }

    // Flushes the cleared values into the tree first, so that the undo step has them to reverse.
    processor->apvts.copyState();
    processor->undoManager.undo();
    EXPECT_EQ (plainOf (*processor, slotId (4, "src")), (float) tvl::ModSource::lfo2);
    EXPECT_EQ (plainOf (*processor, slotId (4, "dst")), 12.0f);
    EXPECT_NEAR (plainOf (*processor, slotId (4, "amt")), 0.7f, 1e-6f);
}

TEST_F (MatrixViewTest, DoubleClickingAnAmountSetsItToZero)
{
    auto& editor = openEditorOnDesktop();
    auto& view = mainView();
    auto& matrix = childOfType<ui::MatrixView> (view);
    showMatrix (view);
    ASSERT_TRUE (matrix.isVisible());

    setPlain (*processor, slotId (2, "amt"), -0.6f);
    auto& slider = matrix.getRow (2).amountSlider;
    // Eight tenths along the slider is away from its middle, where 0 lies, so a result of 0 has to
    // come from the double click and not from the mouse position.
    const auto at = editor.getLocalPoint (&slider, juce::Point<float> (0.8f * (float) slider.getWidth(), 0.5f * (float) slider.getHeight()));

    PeerMouse mouse (editor);
    mouse.click (at);
    mouse.click (at);
    EXPECT_EQ (plainOf (*processor, slotId (2, "amt")), 0.0f);
}

TEST_F (MatrixViewTest, SlotNumbersShowTheSourceFamilyOnceRouted)
{
    ui::MatrixView matrix (processor->apvts);
    matrix.setSize (1168, 520);
    const juce::Colour amber (0xffffb84d);

    struct Case { int slot, source, destination; juce::Colour expected; };
    const Case cases[] = {
        { 0, (int) tvl::ModSource::modwheel, 5, amber },
        { 1, (int) tvl::ModSource::lfo6, 5, ui::colours::magenta },
        { 2, (int) tvl::ModSource::macro2, 5, ui::colours::violet },
        { 3, (int) tvl::ModSource::env2, 5, ui::colours::lime },
        { 4, (int) tvl::ModSource::lfo1, 0, ui::colours::dim },    // a source but no destination
        { 5, 0, 5, ui::colours::dim },                             // a destination but no source
        { 20, (int) tvl::ModSource::note_random, 9, amber },
    };

    // All routes are written before the single paint below, so one image serves every case.
    for (const auto& c : cases)
        route (*processor, c.slot, c.source, c.destination, 0.5f);

    const auto image = paintToImage (matrix);
    const juce::Colour families[] = { amber, ui::colours::magenta, ui::colours::violet, ui::colours::lime, ui::colours::dim };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot + 1);
        EXPECT_EQ (matrix.numberColour (c.slot), c.expected);

        // Some pixel of the digits has the family colour, and none has another family's.
        const auto cell = matrix.numberBounds (c.slot);
        // Checks all five colours per slot, not just the expected one, so digits painted in two
        // families' colours would fail too.
        for (const auto colour : families)
        {
            bool found = false;
            for (int y = cell.getY(); y < cell.getBottom() && ! found; ++y)
                for (int x = cell.getX(); x < cell.getRight() && ! found; ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    // Up to 12 steps of difference are allowed in each channel: amber's red of 255
                    // matches from 243 up. One such pixel is enough, and both loops stop at the
                    // first.
                    found = std::abs (p.getRed() - colour.getRed()) <= 12 && std::abs (p.getGreen() - colour.getGreen()) <= 12
                         && std::abs (p.getBlue() - colour.getBlue()) <= 12;
                }
            EXPECT_EQ (found, colour == c.expected) << colour.toDisplayString (true);
        }
    }
}

TEST_F (MatrixViewTest, TickRepaintsOnlyTheSlotNumbersThatChanged)
{
    openEditor();
    auto& view = mainView();
    auto& matrix = childOfType<ui::MatrixView> (view);
    showMatrix (view);
    ASSERT_TRUE (matrix.isVisible());
    paintToImage (matrix);   // the numbers as the screen shows them

    auto* area = new RepaintArea (matrix);
    // The component takes ownership of its cached image and deletes it, so area is a plain pointer
    // that must not be deleted here.
    matrix.setCachedComponentImage (area);
    std::vector<RepaintCounter*> children;
    for (auto* child : matrix.getChildren())
        children.push_back (&RepaintCounter::install (*child));
    // 32 slots with four controls each: two combos, a slider and a button.
    ASSERT_EQ (children.size(), 128u);

    const auto childRepaints = [&children]
    {
        int sum = 0;
        // Adds up each count and sets it back to 0 in one step, so every call reports the repaints
        // since the call before.
        for (auto* counter : children)
            sum += std::exchange (counter->count, 0);
        return sum;
    };

    // Clears requests made during the setup, so the five idle ticks start from zero.
    area->requests = 0;
    for (int tick = 0; tick < 5; ++tick)
        view.timerCallback();
    EXPECT_EQ (area->requests, 0);
    EXPECT_EQ (childRepaints(), 0);

    route (*processor, 9, (int) tvl::ModSource::lfo3, 20, 0.3f);
    // Writing the route makes the row's own controls repaint. Calling this for its reset alone
    // drops those counts, so the last check sees what the ticks cause.
    childRepaints();
    area->requests = 0;
    area->area = {};
    // The first tick finds the changed number and asks for its repaint; the second must find
    // nothing new, so the total stays at one request.
    view.timerCallback();
    view.timerCallback();
    EXPECT_EQ (area->requests, 1);
    // The area is a union, so being equal to one number's bounds shows that no other part of the
    // matrix was asked to repaint.
    EXPECT_EQ (area->area, matrix.numberBounds (9));
    EXPECT_EQ (childRepaints(), 0);
}
