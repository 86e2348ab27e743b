/*
 * Tests the main view as a whole: its child order and layout, page tabs, A/B buttons, voice mode
 * box, macro captions and painted background. Each test opens an editor through the fixture and
 * reaches most controls by their child index, so the Child enum has to match the view's stacking
 * order. Behaviour is checked by changing a control or the processor and reading the other side,
 * after dispatching messages where the change travels by message. The painting tests render the
 * view to an image and compare pixels.
 */
#include "EditorFixture.h"
#include "MouseInput.h"
#include "PaintProbe.h"

#include "ui/views/pages/ArpPage.h"

#include <algorithm>
#include <functional>

namespace
{
    // Gives null when the child is not a button or the index is out of range, since dynamic_cast
    // passes a null pointer through.
    juce::Button* buttonAt (ui::MainView& view, int childIndex)
    {
        return dynamic_cast<juce::Button*> (view.getChildComponent (childIndex));
    }

    /** The child index of each control, in the order the main view stacks them. */
    enum Child { header, osc, mod, fx, arp, matrix, firstChip, oscPage = firstChip + 16, modPage, fxPage, arpPage, matrixPage, presetBar, a, b,
                 // The sixteen chips start at 6, so oscPage is 22 and numChildren comes out as 41.
                 // The tests compute osc + tab and compare with <= matrix, so the five tabs must
                 // stay next to each other and in page order.
                 copy, undo, redo, master, glide, voiceMode, visualizer, keyboard, browser, tableEditor, dragOverlay, numChildren };
}

using MainViewTest = EditorFixture;

TEST_F (MainViewTest, BuildsItsChildrenInStackingOrderWithTheirTextsAndPlaces)
{
    openEditor();
    auto& view = mainView();
    // An assertion that stops the test: with a child too many or too few, the indices below would
    // point at the wrong controls.
    ASSERT_EQ (view.getNumChildComponents(), numChildren);
    EXPECT_NE (dynamic_cast<ui::Header*> (view.getChildComponent (header)), nullptr);
    EXPECT_NE (dynamic_cast<juce::ComboBox*> (view.getChildComponent (voiceMode)), nullptr);
    EXPECT_NE (dynamic_cast<ui::PresetBar*> (view.getChildComponent (presetBar)), nullptr);
    EXPECT_NE (dynamic_cast<ui::PresetBrowser*> (view.getChildComponent (browser)), nullptr);

    // The bounds are in the main view's coordinates, as the buttons are its direct children.
    struct Case { Child child; const char* caption; const char* tooltip; juce::Rectangle<int> bounds; };
    const char* abTip = "A/B compare: switch between two versions of the sound";
    const Case cases[] = {
        { osc,    "Osc",    "", { 16, 70, 84, 28 } },
        { mod,    "Mod",    "", { 106, 70, 84, 28 } },
        { fx,     "FX",     "", { 196, 70, 84, 28 } },
        { arp,    "Arp",    "", { 286, 70, 84, 28 } },
        { matrix, "Matrix", "", { 376, 70, 84, 28 } },
        { a,      "A",      abTip, { 768, 20, 28, 26 } },
        { b,      "B",      abTip, { 798, 20, 28, 26 } },
        { copy,   "Copy",   "Copy this version into the other slot", { 828, 20, 42, 26 } },
        { undo,   "Undo",   "", { 876, 20, 44, 26 } },
        { redo,   "Redo",   "", { 922, 20, 44, 26 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        auto* button = buttonAt (view, c.child);
        // Stops before the pointer is used if the child at this index is no button.
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getButtonText(), c.caption);
        EXPECT_EQ (button->getTooltip(), c.tooltip);
        EXPECT_EQ (button->getBounds(), c.bounds);
        EXPECT_TRUE (button->isVisible());
        // A new view shows the Osc page and slot A, so these two are on and the other eight are
        // off.
        EXPECT_EQ (button->getToggleState(), c.child == osc || c.child == a);
        // True for the five tabs, which come before the chips in the enum. A, B, Copy, Undo and
        // Redo have higher indices and must not flip their own state on a click.
        EXPECT_EQ (button->getClickingTogglesState(), c.child <= matrix);
    }

    EXPECT_EQ (view.getChildComponent (header)->getBounds(), juce::Rectangle<int> (0, 0, 1200, 64));
    EXPECT_EQ (view.getChildComponent (voiceMode)->getBounds(), juce::Rectangle<int> (972, 21, 74, 24));
    EXPECT_EQ (view.getChildComponent (presetBar)->getBounds(), juce::Rectangle<int> (262, 8, 498, 50));
    EXPECT_TRUE (view.getChildComponent (presetBar)->isVisible());
    EXPECT_EQ (view.getChildComponent (browser)->getBounds(), juce::Rectangle<int> (16, 104, 1168, 624));
    EXPECT_NE (dynamic_cast<ui::OscPage*> (view.getChildComponent (oscPage)), nullptr);
    EXPECT_EQ (view.getChildComponent (oscPage)->getBounds(), juce::Rectangle<int> (16, 104, 1168, 520));
    EXPECT_TRUE (view.getChildComponent (oscPage)->isVisible());
    EXPECT_FALSE (view.getChildComponent (browser)->isVisible());
    EXPECT_NE (dynamic_cast<ui::FxPage*> (view.getChildComponent (fxPage)), nullptr);
    EXPECT_EQ (view.getChildComponent (fxPage)->getBounds(), juce::Rectangle<int> (16, 104, 1168, 520));
    EXPECT_FALSE (view.getChildComponent (fxPage)->isVisible());
    // Compares addresses: the accessor must return this very child, not another editor of the same
    // type.
    EXPECT_EQ (view.getChildComponent (tableEditor), &view.getTableEditor());
    EXPECT_EQ (view.getTableEditor().getBounds(), juce::Rectangle<int> (16, 104, 1168, 520));
    EXPECT_FALSE (view.getTableEditor().isVisible());
    EXPECT_EQ (view.getVisiblePage(), 0);

    auto* masterKnob = dynamic_cast<ui::Knob*> (view.getChildComponent (master));
    auto* glideKnob = dynamic_cast<ui::Knob*> (view.getChildComponent (glide));
    ASSERT_NE (masterKnob, nullptr);
    ASSERT_NE (glideKnob, nullptr);
    EXPECT_EQ (masterKnob->getParamIndex(), tvl::GlobalParam::master);
    EXPECT_EQ (glideKnob->getParamIndex(), tvl::GlobalParam::glide);
    EXPECT_EQ (masterKnob->label, "Master");
    EXPECT_EQ (glideKnob->label, "Glide");
    EXPECT_EQ (masterKnob->getBounds(), juce::Rectangle<int> (1114, 2, 68, 62));
    EXPECT_EQ (glideKnob->getBounds(), juce::Rectangle<int> (1050, 2, 62, 62));
    // The pages' knobs come first; Master and Glide close the list.
    const auto& knobs = view.getAllKnobs();
    // Guards the end() - 2 below, which would be invalid for a shorter list.
    ASSERT_GE (knobs.size(), 2u);
    EXPECT_EQ (std::vector<ui::Knob*> (knobs.end() - 2, knobs.end()), (std::vector<ui::Knob*> { masterKnob, glideKnob }));

    EXPECT_EQ (view.getChildComponent (arpPage)->getBounds(), juce::Rectangle<int> (16, 104, 1168, 520));
    EXPECT_FALSE (view.getChildComponent (arpPage)->isVisible());

    auto* page = view.getChildComponent (modPage);
    EXPECT_EQ (page, &view.getModPage());
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 104, 1168, 520));
    EXPECT_FALSE (page->isVisible());
}

TEST_F (MainViewTest, CompareButtonsShowTheActiveSlot)
{
    for (int active : { 0, 1 })
    {
        SCOPED_TRACE (active);
        // Set before the editor opens, so the buttons must take the slot from the processor while
        // the view is built.
        processor->abActive = active;
        openEditor();
        EXPECT_EQ (buttonAt (mainView(), a)->getToggleState(), active == 0);
        EXPECT_EQ (buttonAt (mainView(), b)->getToggleState(), active == 1);

        // Closed so that the next round builds a new view from the other slot.
        closeEditor();
    }
}

TEST_F (MainViewTest, AtFirstLaunchUndoWithNothingToUndoLooksDimmerThanSave)
{
    openEditor();
    auto& view = mainView();
    // The tick is called by hand to bring Undo's enabled state up to date before it is read and
    // painted.
    view.timerCallback();
    ASSERT_FALSE (buttonAt (view, undo)->isEnabled());

    // The brightest channel over each caption: Save's dim grey, Undo's far below it.
    const auto image = paintToImage (view);
    // Takes the largest single channel, not a perceived brightness, so a strongly coloured pixel
    // counts as much as a white one. An area with no pixels would give 0.
    const auto brightest = [&image] (juce::Rectangle<int> area)
    {
        int most = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                most = std::max ({ most, (int) p.getRed(), (int) p.getGreen(), (int) p.getBlue() });
            }
        return most;
    };

    // The preset bar's origin (262, 8) plus an offset inside it, so the area starts at (632, 24).
    const auto save = brightest ({ 262 + 364 + 6, 8 + 6 + 10, 38, 18 });
    // Undo's bounds (876, 20, 44, 26) drawn in by 4 at each side and 6 at top and bottom, which
    // keeps the button's border out of the measurement.
    const auto undoCaption = brightest ({ 876 + 4, 20 + 6, 36, 14 });
    EXPECT_GT (save, 100);
    // Multiplied before dividing, because 6 / 10 alone is 0 in integers. A Save of 150 puts the
    // limit at 90.
    EXPECT_LT (undoCaption, save * 6 / 10) << "Save " << save;
}

TEST_F (MainViewTest, APageShownAfterAChangeWhileHiddenShowsItsCurrentControlsAtOnce)
{
    // Off the desktop no tick runs: only the showing itself can bring the controls up to date.
    openEditor();
    auto& view = mainView();
    // The references stay good through both cases because the editor is opened once and the pages
    // are hidden, not rebuilt.
    const auto& lfo1 = view.getModPage().getLfo (0);
    auto& chordPanel = *dynamic_cast<ui::ArpPage*> (view.getChildComponent (arpPage));
    constexpr int chordKeyBox = 10, chordTypeBox = 14;   // the Arp page's children

    // The check is a function, not a value, because it runs twice per case: before the change,
    // where it must be false, and after the page is shown.
    struct Case { const char* name; int tab; const char* id; std::function<bool()> showsTheChange; };
    const Case cases[] = {
        { "Mod, after LFO 1's sync turned on", mod, "lfo1_sync",
          [&] { return ! lfo1.rateKnob->isVisible() && lfo1.divisionCombo->isVisible(); } },
        { "Arp, after the chord mode became Fixed Shape", arp, "chord_mode",
          [&] { return ! chordPanel.getChildComponent (chordKeyBox)->isVisible() && chordPanel.getChildComponent (chordTypeBox)->isVisible(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Back to Osc first, so that the page under test is hidden while its parameter changes.
        // The second case needs this, as the first one leaves Mod showing.
        buttonAt (view, osc)->setToggleState (true, juce::sendNotificationSync);
        // If the controls already looked changed, the expectation at the end would prove nothing.
        ASSERT_FALSE (c.showsTheChange());

        setPlain (*processor, c.id, 1.0f);
        // The synchronous notification runs the tab's handlers before the call returns, so the
        // next line sees the page just as it appears, with no message dispatched in between.
        buttonAt (view, c.tab)->setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE (c.showsTheChange());
    }
}

TEST_F (MainViewTest, VoiceModeBoxHasOneItemPerChoiceBoundBothWays)
{
    openEditor();
    auto& box = *dynamic_cast<juce::ComboBox*> (mainView().getChildComponent (voiceMode));
    ASSERT_EQ (box.getNumItems(), 3);

    const char* labels[] = { "Poly", "Mono", "Legato" };
    auto* mode = processor->apvts.getRawParameterValue ("voice_mode");
    auto* parameter = processor->apvts.getParameter ("voice_mode");

    for (int choice = 0; choice < 3; ++choice)
    {
        SCOPED_TRACE (choice);
        EXPECT_EQ (box.getItemText (choice), labels[choice]);
        // JUCE keeps item id 0 for "nothing selected", so the ids start at 1 and are one above the
        // choice index.
        EXPECT_EQ (box.getItemId (choice), choice + 1);

        box.setSelectedId (choice + 1);
        EXPECT_EQ ((int) mode->load(), choice);

        // The next choice, wrapping from 2 to 0, so the parameter is given a value that differs
        // from the one just picked in the box.
        const auto other = (choice + 1) % 3;
        // The host-facing setter takes a value from 0 to 1, so the choice index is converted
        // first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) other));
        dispatchPendingMessages();
        EXPECT_EQ (box.getSelectedId(), other + 1);
    }
}

TEST_F (MainViewTest, TabsShowOnePageAndClickingTheActiveTabKeepsIt)
{
    struct Case { const char* name; std::vector<int> clicks; int page; };
    // Clicks and pages use the same numbers: 0 Osc, 1 Mod, 2 FX, 3 Arp, 4 Matrix.
    const Case cases[] = {
        { "nothing clicked",        {},        0 },
        { "Matrix",                 { 4 },     4 },
        { "Matrix twice",           { 4, 4 },  4 },
        { "FX then Mod",            { 2, 1 },  1 },
        { "Osc while on Osc",       { 0 },     0 },
        { "Arp, Matrix, back to Osc", { 3, 4, 0 }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case gets its own editor, so its clicks start from the Osc page whatever the case
        // before it did.
        openEditor();
        auto& view = mainView();

        for (int tab : c.clicks)
        {
            // triggerClick posts a message rather than clicking at once. Dispatching after each
            // one makes the clicks take effect one by one, in the order listed.
            buttonAt (view, osc + tab)->triggerClick();
            dispatchPendingMessages();
        }

        EXPECT_EQ (view.getVisiblePage(), c.page);
        // The visible page index and the pages' own visibility are checked separately, since one
        // could change without the other.
        EXPECT_EQ (view.getModPage().isVisible(), c.page == 1);
        EXPECT_EQ (view.getChildComponent (arpPage)->isVisible(), c.page == 3);
        for (int tab = 0; tab < 5; ++tab)
            EXPECT_EQ (buttonAt (view, osc + tab)->getToggleState(), tab == c.page) << "tab " << tab;
        EXPECT_EQ (view.getChildComponent (oscPage)->isVisible(), c.page == 0);

        // A direct call for a tab that is off changes nothing.
        view.showPage ((c.page + 1) % 5);
        EXPECT_EQ (view.getVisiblePage(), c.page);
        closeEditor();
    }
}

TEST_F (MainViewTest, MacroCaptionsFollowTheLoadedPresetsNames)
{
    openEditor();
    // Reads the labels afresh and returns copies, so a result taken before a load is not altered
    // by it.
    const auto captions = [this]
    {
        std::array<juce::String, 4> labels;
        for (size_t k = 0; k < labels.size(); ++k)
            labels[k] = mainView().getModPage().getMacroKnobs()[k]->label;
        return labels;
    };

    const std::array<juce::String, 4> start { "Macro 1", "Macro 2", "Macro 3", "Macro 4" };
    EXPECT_EQ (captions(), start);

    struct Case { const char* macros; std::array<juce::String, 4> captions; };
    // An empty name and a missing one both fall back to the numbered caption: the first case gives
    // "Macro 2" for the empty second entry and "Macro 4" for the absent fourth. The last case
    // loads no names after four were set, so it also shows that old names do not linger.
    const Case cases[] = {
        { R"(["Cutoff", "", "Space"])",            { "Cutoff", "Macro 2", "Space", "Macro 4" } },
        { R"(["Drive", "Width", "Air", "Crush"])", { "Drive", "Width", "Air", "Crush" } },
        { R"([])",                                 start },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.macros);
        // The raw string stops right after the "macros" key; the case supplies the array and the
        // last brace closes the object.
        const auto preset = juce::String (R"({"format": "tonvale-preset", "name": "Test", "genre": "House", "category": "Pad", "macros": )")
                            + c.macros + "}";
        ASSERT_TRUE (processor->loadStateJson (preset));
        dispatchPendingMessages();   // the change message
        EXPECT_EQ (captions(), c.captions);
    }
}

TEST_F (MainViewTest, BackgroundIsPaintedOncePerPixelScale)
{
    openEditor();
    auto& view = mainView();

    // Paints first, since painting is what fills the cache, then returns the image by value. A
    // juce::Image shares its pixels by reference count, so a held copy keeps the old pixel block
    // alive and its address cannot be reused for a new cache. The pointer comparisons below depend
    // on that.
    const auto paintAt = [&] (float scale) { paintToImage (view, scale); return view.getBackgroundCache(); };

    const auto first = paintAt (1.0f);
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, 1200, 840));

    // The same scale draws the cached pixels again; another scale paints a new cache.
    EXPECT_EQ (paintAt (1.0f).getPixelData(), first.getPixelData());
    const auto sharper = paintAt (2.0f);
    EXPECT_EQ (sharper.getBounds(), juce::Rectangle<int> (0, 0, 2400, 1680));
    EXPECT_EQ (paintAt (2.0f).getPixelData(), sharper.getPixelData());

    // The stars are seeded, so the pattern is the same whenever the cache is made again.
    view.resized();
    const auto again = paintAt (1.0f);
    // A new pixel block proves the background was drawn again; otherwise the loop below would
    // compare the first cache with itself.
    ASSERT_NE (again.getPixelData(), first.getPixelData());
    // Samples every seventh row and every third column, starting below the header and the tabs:
    // 106 rows of 400 pixels.
    for (int y = 100; y < 840; y += 7)
        for (int x = 0; x < 1200; x += 3)
            ASSERT_EQ (again.getPixelAt (x, y), first.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (MainViewTest, ScanLinesDarkenEveryThirdRowUnderTheClip)
{
    openEditor();
    auto& view = mainView();
    const auto image = paintToImage (view);
    PixelProbe probe (image);

    // Rows 300, 303, ... carry a line; 301 and 302 do not. The background there is a smooth
    // gradient, so a line shows as a clear step against its neighbours.
    for (int x : { 40, 600, 1100 })
    {
        const auto line = image.getPixelAt (x + 1, 300).getBrightness();
        const auto between = image.getPixelAt (x + 1, 301).getBrightness();
        // The predicate ignores the colour it is handed and uses the two brightnesses read above.
        probe.expectThat (x + 1, 300, [&] (juce::Colour) { return line < between; }, "darker than the row below");
    }
}

TEST_F (MainViewTest, ScanLinesUnderAClipOfScatteredBoxesMatchTheWholePaint)
{
    openEditor();
    auto& view = mainView();

    // One pass of an idle editor: a glow in the header, a dot on a page, single grid rows far
    // down (on a line and between lines) and a box reaching the bottom edge.
    juce::RectangleList<int> boxes;
    // A line falls on each row divisible by 3. The dot starts at 301, just past a line, and covers
    // those at 303 and 306; of the single rows, 702 carries a line while 700 and 757 lie between
    // lines.
    for (const auto box : { juce::Rectangle<int> { 40, 10, 200, 40 }, { 300, 301, 7, 7 }, { 16, 700, 1168, 1 },
                            { 16, 702, 1168, 1 }, { 16, 757, 1168, 1 }, { 900, 820, 120, 20 } })
        boxes.addWithoutMerging (box);

    // At 1.5 a row edge can fall inside a pixel: row 301 starts at 451.5. That is where a line
    // could be missed at a clip edge or drawn from both sides.
    for (const float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        const auto whole = paintToImage (view, scale);
        // The finished picture goes down first, without a clip, and the view is then painted over
        // it inside the boxes alone. Clipping before the backdrop would leave the rest of the
        // image without it.
        const auto underClip = paintToImage (1200, 840, scale, [&] (juce::Graphics& g)
        {
            // The picture is already enlarged, so it is shrunk back to logical units: 1800 pixels
            // wide at 1.5 becomes 1200, and the context's own scale then puts each pixel back in
            // its place.
            g.drawImageTransformed (whole, juce::AffineTransform::scale (1.0f / scale));
            g.reduceClipRegion (boxes);
            view.paintEntireComponent (g, true);
        });

        int numDifferent = 0;
        // Counts over the whole image, so a pixel painted outside the boxes is caught as well. One
        // total keeps a failure to a single message.
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                numDifferent += underClip.getPixelAt (x, y) != whole.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (numDifferent, 0) << "a line missed or darkened twice";
    }
}
