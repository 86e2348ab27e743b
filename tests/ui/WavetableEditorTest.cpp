/*
 * Drives the wavetable editor on a live processor and checks both ends of an edit: the editor's
 * own working table, and the frames and band-limited table that the processor holds. A typical
 * test stores a table, opens the editor on an oscillator, calls a button's onClick or a dialog
 * handler directly, and compares the two sides. The store has to come before the opening, because
 * the editor works on a copy taken when it opens. A changed builtUserTable pointer is the sign
 * that an edit was applied, and an unchanged one that nothing was rebuilt. Tests that use
 * PeerMouse put the editor on the desktop first.
 */
#include "WavetableEditorFixture.h"
#include "MouseInput.h"
#include "PaintProbe.h"

#include "engine/wavetable/WavetableBank.h"
#include "ui/views/FrameOperations.h"
#include "ui/views/WavetableExport.h"
#include "ui/views/pages/FxPage.h"
#include "ui/views/pages/OscPage.h"

namespace
{
    /** The editor's buttons in their order. */
    enum TableButton { importButton, exportButton, addButton, duplicateButton, deleteButton, morphButton, normaliseButton, smoothButton, resetButton, closeButton };
}

using WavetableEditorTest = WavetableEditorFixture;

TEST_F (WavetableEditorTest, LaysOutItsViewsAndTenButtonsOverThePageArea)
{
    // The editor's bounds are in the main view's coordinates, those of its children in its own.
    // Across, the strip ends at 162, the wave runs from 180 to 1008 and the buttons from 1022 to
    // 1154, which fits the width of 1168.
    auto& tableEditor = openTableEditor (0);
    EXPECT_EQ (tableEditor.getBounds(), juce::Rectangle<int> (16, 104, 1168, 520));
    EXPECT_EQ (tableEditor.strip.getBounds(), juce::Rectangle<int> (12, 40, 150, 468));
    EXPECT_EQ (tableEditor.wave.getBounds(), juce::Rectangle<int> (180, 62, 828, 252));
    EXPECT_EQ (tableEditor.harmonics.getBounds(), juce::Rectangle<int> (180, 322, 828, 170));
    // JUCE paints what lies behind a component only when it is not opaque, so an editor that
    // claimed to be opaque would have to fill its whole area itself.
    EXPECT_FALSE (tableEditor.isOpaque());

    struct Case { const char* label; const char* tooltip; };
    const Case cases[] = {
        { "Import",     "Load a WAV/AIFF/FLAC: wavetables, single cycles or any sample" },
        { "Export",     "Save as a 2048-sample-per-frame WAV" },
        { "Add",        "Insert a new sine frame after this one" },
        { "Duplicate",  "Duplicate this frame" },
        { "Delete",     "Delete this frame" },
        { "Morph Fill", "Rebuild the table as a smooth morph from the first frame to the last" },
        { "Normalise",  "Remove DC and bring the peak to full scale" },
        { "Smooth",     "Soften the current frame" },
        { "Reset",      "Reset this frame to a sine" },
        { "Close",      "Back to the oscillators" },
    };

    const auto& buttons = tableEditor.getButtons();
    // This has to stop the test on a mismatch, since the loop indexes cases by the number of
    // buttons and would read past its end if there were more.
    ASSERT_EQ (buttons.size(), std::size (cases));
    for (int i = 0; i < (int) buttons.size(); ++i)
    {
        SCOPED_TRACE (cases[i].label);
        EXPECT_EQ (buttons[(size_t) i]->getButtonText(), cases[i].label);
        EXPECT_EQ (buttons[(size_t) i]->getTooltip(), cases[i].tooltip);
        // Buttons are 26 high at a pitch of 32, which leaves 6 pixels between them: button 0
        // starts at y 40 and button 9 at 328, ending at 354.
        EXPECT_EQ (buttons[(size_t) i]->getBounds(), juce::Rectangle<int> (1022, 40 + 32 * i, 132, 26));
    }

    // The Morph Fill menu offers the frame counts as its results.
    const auto menu = ui::frames::morphFillMenu();
    // The item IDs matter as much as the texts, because the chosen ID is passed to
    // morphFillHandler as the frame count. JUCE reports a dismissed menu as 0, so no item may use
    // that ID.
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().text);
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> { { 8, "8 frames" }, { 16, "16 frames" }, { 32, "32 frames" },
                                                                   { 64, "64 frames" }, { 128, "128 frames" }, { 256, "256 frames" } }));
}

TEST_F (WavetableEditorTest, TheTallestHarmonicBarStopsBelowTheLabel)
{
    // The bars are written straight into the display, so their heights do not depend on the table
    // that was opened: bar 0 is at full height, the worst case for the label.
    auto& harmonics = openTableEditor (0).harmonics;
    harmonics.bars.assign (64, 0.0f);
    harmonics.bars[0] = 1.0f;
    harmonics.bars[1] = 0.5f;

    // Bar 0 spans x 4 to 14, under the label's first letters (mono 9 from y 3).
    const auto image = paintToImage (harmonics);
    // Judging by green and blue together accepts a range of bright shades, so the test does not
    // hang on one exact bar colour.
    const auto isBar = [] (juce::Colour c) { return c.getGreen() > 150 && c.getBlue() > 150; };
    int barPixelsInTheLabelsRows = 0;
    // Covers rows 0 to 15 across the bar's width and one column beyond, 176 pixels in which a
    // single bar pixel fails the test.
    for (int y = 0; y < 16; ++y)
        for (int x = 4; x < 15; ++x)
            barPixelsInTheLabelsRows += isBar (image.getPixelAt (x, y)) ? 1 : 0;
    EXPECT_EQ (barPixelsInTheLabelsRows, 0);

    // Without these two probes the count above would also be 0 for a picture with no bar in it.
    // They require the bar to be there at row 17, just under the label, and still at row 160 of
    // 170.
    PixelProbe probe (image);
    probe.expectThat (9, 17, isBar, "the bar's top under the label");
    probe.expectThat (9, 160, isBar, "the bar near the bottom");
}

TEST_F (WavetableEditorTest, OpeningOnABuiltInTableMakesAnEditableCopyOfItTheUserTable)
{
    // Choice 1 is a built-in table, and the oscillator has no user table yet, so opening has to
    // create one from the bank.
    setPlain (*processor, "osc_a_table", 1.0f);
    processBlocks (1);   // the engine reads the table choice once per block

    auto& tableEditor = openTableEditor (0);
    EXPECT_TRUE (tableEditor.isVisible());
    EXPECT_EQ (tableEditor.getOsc(), 0);
    EXPECT_EQ (tableEditor.getTable().name, "Harmonic Sweep (edit)");
    EXPECT_EQ (tableEditor.statusText(), "Harmonic Sweep (edit)   frame 1 / 32");

    // The bank entry at the same index as the parameter's choice is the source that the copy is
    // compared with.
    const auto& sweep = *processor->engine.getBank().tables[1];
    ASSERT_EQ (tableEditor.getTable().frames.size(), 32u);
    for (int f : { 0, 17, 31 })
    {
        // Level 0 of a frame is the block that the editor copies. The first, a middle and the last
        // frame are compared sample for sample with no tolerance, so a wrong offset or any
        // resampling would show.
        const auto* level0 = sweep.data.data() + tvl::Wavetable::blockOffset (f, 0);
        EXPECT_EQ (tableEditor.getTable().frames[(size_t) f], std::vector<float> (level0, level0 + 2048)) << f;
    }

    // Opening alone already stores the copy and moves the choice from 1 to 5, the user table. The
    // engine plays it only after another block, hence the call before tableFor.
    EXPECT_EQ (processor->userTables[0].frames, tableEditor.getTable().frames);
    EXPECT_EQ (processor->apvts.getRawParameterValue ("osc_a_table")->load(), 5.0f);
    processBlocks (1);
    EXPECT_EQ (processor->engine.tableFor (0)->name, "Harmonic Sweep (edit)");

    // An oscillator that has a user table gets it as it is, under its own name.
    processor->setUserTable (1, sineTable (3));
    auto& again = openTableEditor (1);
    EXPECT_EQ (again.getTable().name, "Mine");
    EXPECT_EQ (again.getTable().frames, sineTable (3).frames);
    EXPECT_EQ (again.statusText(), "Mine   frame 1 / 3");
}

TEST_F (WavetableEditorTest, FrameOperationsChangeTheTableAndApplyItOnlyWhenTheyDidSomething)
{
    // One row is one operation on a freshly stored table. The current frame counts from 0 here,
    // while the row names and the status text count from 1.
    struct Case
    {
        const char* name;
        int numFrames, current;
        std::function<void (ui::WavetableEditor&)> operation;
        int expectFrames, expectCurrent;
        // True when the operation must make the processor build a new table, false when it must
        // leave everything as it was.
        bool applied;
    };

    // Both helpers return a function that runs at once, with no message loop: press calls the
    // button's callback, and menuAnswer hands a result to the Morph Fill handler without showing
    // the menu.
    const auto press = [] (TableButton b) { return [b] (ui::WavetableEditor& e) { e.getButtons()[(size_t) b]->onClick(); }; };
    const auto menuAnswer = [] (int result) { return [result] (ui::WavetableEditor& e) { e.morphFillHandler() (result); }; };

    // Adding or duplicating selects the new frame: from index 2 of 5, Add puts it at index 3 of 6.
    // Deleting keeps the index unless it falls off the end, so index 3 of 4 becomes 2 of 3 while
    // index 1 stays 1. The refused rows are the limits, 256 frames when duplicating and one when
    // deleting, and the cancelled answers: 0 from the menu and an empty File from the dialog.
    const Case cases[] = {
        { "Add on frame 3 of 5",               5,   2,  press (addButton),        6,   3,  true },
        { "Duplicate at 256 frames",           256, 10, press (duplicateButton),  256, 10, false },
        { "Duplicate on frame 1 of 2",         2,   0,  press (duplicateButton),  3,   1,  true },
        { "Delete with one frame",             1,   0,  press (deleteButton),     1,   0,  false },
        { "Delete the current last of 4",      4,   3,  press (deleteButton),     3,   2,  true },
        { "Delete frame 2 of 4",               4,   1,  press (deleteButton),     3,   1,  true },
        { "Morph Fill 8 on 32 from frame 6",   32,  5,  menuAnswer (8),     8,   0,  true },
        { "Morph Fill menu dismissed",         32,  5,  menuAnswer (0),     32,  5,  false },
        { "Reset",                             3,   1,  press (resetButton),      3,   1,  true },
        { "Import dialog cancelled",           3,   1,  [] (ui::WavetableEditor& e) { e.importHandler() (juce::File()); }, 3, 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor->setUserTable (0, sineTable (c.numFrames));
        auto& tableEditor = openTableEditor (0);
        tableEditor.selectFrame (c.current);
        // A copy, because getTable gives access to the live table that the operation may change.
        const auto before = tableEditor.getTable().frames;
        // Taken after opening and selecting, so that a different pointer later can only come from
        // the operation itself.
        const auto* built = builtUserTable (0);

        c.operation (tableEditor);

        const auto& frames = tableEditor.getTable().frames;
        EXPECT_EQ ((int) frames.size(), c.expectFrames);
        EXPECT_EQ (tableEditor.getCurrentFrame(), c.expectCurrent);
        EXPECT_EQ (builtUserTable (0) != built, c.applied);
        // Holds for refused operations too: the editor and the processor must agree whether or not
        // anything was applied.
        EXPECT_EQ (processor->userTables[0].frames, frames);
        EXPECT_EQ (tableEditor.statusText(), "Mine   frame " + juce::String (c.expectCurrent + 1) + " / " + juce::String (c.expectFrames));

        if (! c.applied)
        {
            EXPECT_EQ (frames, before);
        }
    }
}

TEST_F (WavetableEditorTest, AddedFramesAreSinesOrCopiesAndResetMakesASine)
{
    processor->setUserTable (0, sineTable (4));
    auto& tableEditor = openTableEditor (0);
    const auto sine = tvl::wtimport::fromHarmonics ({ 1.0f });
    // A reference to the editor's live table, so the checks below see the state after the latest
    // edit. It is still used after the second opening further down, which relies on the editor
    // keeping the same table object.
    const auto& frames = tableEditor.getTable().frames;

    // The amplitudes start as 0.25, 0.5, 0.75 and 1. Adding after index 2 puts the full sine at
    // index 3 and pushes the old last frame to index 4.
    tableEditor.selectFrame (2);
    tableEditor.getButtons()[addButton]->onClick();
    EXPECT_EQ (frames[3], sine);
    EXPECT_EQ (frames[4], sineTable (4).frames[3]);

    tableEditor.selectFrame (1);
    tableEditor.getButtons()[duplicateButton]->onClick();
    EXPECT_EQ (frames[2], frames[1]);

    // Frame 0 has amplitude 0.25 until now, so equality with the full sine proves that the reset
    // replaced it.
    tableEditor.selectFrame (0);
    tableEditor.getButtons()[resetButton]->onClick();
    EXPECT_EQ (frames[0], sine);

    // Smooth softens the current frame alone.
    const auto unsmoothed = frames;
    // Frames 1 and 2 are still equal after the duplication, so only the selection can decide which
    // of them changes.
    tableEditor.selectFrame (1);
    tableEditor.getButtons()[smoothButton]->onClick();
    EXPECT_NE (frames[1], unsmoothed[1]);
    EXPECT_EQ (frames[2], unsmoothed[2]);

    // Normalise removes each frame's offset and scales the whole table together: only the
    // loudest frame reaches 1.
    auto quiet = sineTable (4);
    // Frame 3 now runs from -0.4 to 0.6 and frame 0 from -0.025 to 0.225. Taking off the offset of
    // 0.1 leaves peaks of 0.5 and 0.125, and the common factor of 2 makes them 1 and 0.25. Scaling
    // frame by frame would bring frame 0 to 1 as well.
    for (auto& frame : quiet.frames)
        for (auto& sample : frame)
            sample = 0.5f * sample + 0.1f;

    processor->setUserTable (0, quiet);
    openTableEditor (0);
    tableEditor.getButtons()[normaliseButton]->onClick();
    const auto peakOf = [] (const std::vector<float>& frame) { return juce::FloatVectorOperations::findMaximum (frame.data(), (int) frame.size()); };
    EXPECT_NEAR (peakOf (frames[3]), 1.0f, 1.0e-5f);   // float rounding of the offset removal
    EXPECT_NEAR (peakOf (frames[0]), 0.25f, 1.0e-5f);
    // The lowest sample is checked as well as the peak: only with the offset gone is the frame
    // symmetrical about 0.
    EXPECT_NEAR (juce::FloatVectorOperations::findMinimum (frames[0].data(), 2048), -0.25f, 1.0e-5f);
}

TEST_F (WavetableEditorTest, ThePageUnderTheEditorIsHiddenWhileCoveredSoItsDisplaysStopRepainting)
{
    openEditor();
    auto& view = mainView();
    // triggerClick posts a message instead of calling the button at once, so the page changes only
    // when the pending messages are dispatched.
    dynamic_cast<juce::Button*> (view.getChildComponent (3))->triggerClick();   // the FX tab
    dispatchPendingMessages();
    juce::Component* fxPage = nullptr;
    for (auto* child : view.getChildren())
        if (dynamic_cast<ui::FxPage*> (child) != nullptr)
            fxPage = child;

    ASSERT_NE (fxPage, nullptr);
    // Makes sure that the page was showing beforehand, or its being hidden later would prove
    // nothing.
    ASSERT_TRUE (fxPage->isVisible());

    auto& tableEditor = openTableEditor (0);
    EXPECT_FALSE (fxPage->isVisible());

    tableEditor.getButtons()[closeButton]->onClick();
    EXPECT_TRUE (fxPage->isVisible());
    // Covering the page does not change which one is selected, so closing brings back page 2, the
    // FX page, and not the first.
    EXPECT_EQ (view.getVisiblePage(), 2);
}

TEST_F (WavetableEditorTest, TheOscPagesEditButtonOpensTheEditorOverThePage)
{
    openEditor();
    ui::OscPage* oscPage = nullptr;
    for (auto* child : mainView().getChildren())
        if (auto* page = dynamic_cast<ui::OscPage*> (child))
            oscPage = page;

    ASSERT_NE (oscPage, nullptr);
    std::vector<juce::Button*> editButtons;   // oscillators A, B, C in building order
    // The page offers no accessor for these buttons in this test, so they are found by type and
    // text, and their position in the child order tells the oscillator.
    for (auto* child : oscPage->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Edit")
            editButtons.push_back (button);

    ASSERT_EQ (editButtons.size(), 3u);
    // Index 1 is oscillator B. A button wired to the wrong oscillator would show in getOsc below.
    editButtons[1]->triggerClick();
    dispatchPendingMessages();

    auto& tableEditor = mainView().getTableEditor();
    EXPECT_TRUE (tableEditor.isVisible());
    EXPECT_EQ (tableEditor.getOsc(), 1);
    EXPECT_FALSE (oscPage->isVisible());

    tableEditor.getButtons()[closeButton]->onClick();
    EXPECT_TRUE (oscPage->isVisible());
}

TEST_F (WavetableEditorTest, ClosingByButtonOrTabHidesTheEditor)
{
    auto& tableEditor = openTableEditor (0);
    tableEditor.getButtons()[closeButton]->onClick();
    EXPECT_FALSE (tableEditor.isVisible());

    // Opened again because the button has already hidden it, and the tab has to be what hides it
    // this time.
    openTableEditor (0);
    dynamic_cast<juce::Button*> (mainView().getChildComponent (2))->triggerClick();   // the Mod tab
    dispatchPendingMessages();
    EXPECT_EQ (mainView().getVisiblePage(), 1);
    EXPECT_FALSE (tableEditor.isVisible());
}

TEST_F (WavetableEditorTest, MouseGesturesSelectDrawAndSetHarmonicsApplyingOnlyFinishedEdits)
{
    processor->setUserTable (0, sineTable (3));
    openEditorOnDesktop();
    auto& tableEditor = openTableEditor (0);
    // Mouse positions are in the editor window's coordinates, so the offsets of the table editor
    // and its child are added by hand below.
    PeerMouse mouse (*editor);

    // At scale 1 the editor lies at (16, 104): the strip at (28, 144), the wave at (196, 166),
    // 828 x 252, and the harmonics at (196, 426), 828 x 170.
    const auto* built = builtUserTable (0);

    {
        SCOPED_TRACE ("a click on the third row selects frame 3 and rebuilds nothing");
        // Rows are 46 pixels high, so the third starts at 144 + 92 = 236 and the click lands 20
        // pixels into it.
        mouse.click ({ 80.0f, 144.0f + 2 * 46 + 20 });
        EXPECT_EQ (tableEditor.getCurrentFrame(), 2);
        EXPECT_EQ (builtUserTable (0), built);
        EXPECT_NEAR (tableEditor.harmonics.bars[0], 1.0f, 1.0e-4f);   // the bars follow: frame 3's sine of 1

        // The sixth row's place, y 394, is still inside the strip, which ends at 612, but the
        // table has only three frames. The click must be ignored, not clamped or turned into an
        // index out of range.
        mouse.click ({ 80.0f, 144.0f + 5 * 46 + 20 });   // below the last row
        EXPECT_EQ (tableEditor.getCurrentFrame(), 2);
        EXPECT_EQ (builtUserTable (0), built);
    }

    {
        SCOPED_TRACE ("a stroke across the wave is applied on release");
        mouse.press ({ 196.0f, 166.0f + 126.0f });        // the centre line: 0
        // The stroke runs from the left edge at 0 to the right edge at 1, so the samples between
        // must form a straight ramp, sample k being k / 2047.
        mouse.dragBy ({ 828.0f, -126.0f + 12.6f });       // 5 % from the top: 1
        const auto& drawn = tableEditor.getTable().frames[2];
        // 2047 is 23 times 89, so this step visits both the first and the last sample, where a
        // stroke is most likely to fall short.
        for (int k = 0; k < 2048; k += 89)
            EXPECT_NEAR (drawn[(size_t) k], (float) k / 2047.0f, 1.0e-5f) << k;

        // While the button is down only the editor's copy has changed. The processor keeps its
        // frame and its built table until the release, so a drag does not rebuild on every move.
        EXPECT_EQ (processor->userTables[0].frames[2], sineTable (3).frames[2]);
        EXPECT_EQ (builtUserTable (0), built);

        mouse.release();
        EXPECT_EQ (processor->userTables[0].frames[2], drawn);
        EXPECT_NE (builtUserTable (0), built);
    }

    {
        SCOPED_TRACE ("dragged bars rebuild the frame from 64 sine harmonics on release");
        built = builtUserTable (0);
        // The 64 bars share the width of 828 less 4 pixels at either side, 12.8125 each. Adding
        // 4.5 widths aims at the middle of bar 4, about x 257.7.
        const float barWidth = 820.0f / 64.0f;
        mouse.press ({ 196.0f + 4.0f + 4.5f * barWidth, 426.0f + 2.0f });   // bar 4 to the top
        EXPECT_EQ (builtUserTable (0), built);
        mouse.release();

        const auto bars = tableEditor.harmonics.bars;
        EXPECT_GT (bars[4], 0.4f);
        EXPECT_EQ (processor->userTables[0].frames[2], tableEditor.getTable().frames[2]);
        EXPECT_NE (builtUserTable (0), built);

        // The frame is now exactly what its bars describe.
        const auto resynthesised = tvl::wtimport::harmonics (tableEditor.getTable().frames[2], 64);
        for (size_t k = 0; k < 64; ++k)
            EXPECT_NEAR (resynthesised[k], bars[k], 1.0e-4f) << k;
    }
}

TEST_F (WavetableEditorTest, APresetLoadClosesTheEditorSoItsCopyCannotReplaceTheLoadedTable)
{
    setPlain (*processor, "osc_a_table", 1.0f);
    processBlocks (1);
    openEditorOnDesktop();
    auto& tableEditor = openTableEditor (0);
    ASSERT_EQ (processor->userTables[0].frames.size(), 32u);
    // Fetched before the load, like the callback of a menu that is still open when the preset
    // arrives.
    const auto lateMorph = tableEditor.morphFillHandler();

    // A stroke under way when the load arrives, the next click where the wave was, and a menu
    // answer from before the load all reach nothing.
    PeerMouse mouse (*editor);
    // The point (400, 250) lies inside the wave, so this starts a real stroke that a release would
    // normally apply.
    mouse.press ({ 400.0f, 250.0f });
    mouse.dragBy ({ 100.0f, -50.0f });

    ASSERT_TRUE (processor->loadStateJson (R"({"format": "tonvale-preset", "name": "Glass", "params": {"osc_a_table": "vowels"}})"));
    dispatchPendingMessages();
    EXPECT_FALSE (tableEditor.isVisible());

    // The release would end the old stroke and the click would start a new one. Either of them, or
    // the late answer, would store the 32-frame copy over the preset if it got through.
    mouse.release();
    mouse.click ({ 400.0f, 250.0f });
    lateMorph (8);
    processBlocks (1);

    // The load leaves no user table behind, so an empty frame list shows that nothing was stored
    // after it.
    EXPECT_TRUE (processor->userTables[0].frames.empty());
    EXPECT_EQ (processor->apvts.getRawParameterValue ("osc_a_table")->load(), 3.0f);
    EXPECT_EQ (processor->engine.tableFor (0)->name, "Vowels");
}

TEST_F (WavetableEditorTest, AnswersOfDialogsAndMenusThatOutliveTheirOpeningDoNothing)
{
    const auto file = juce::File::createTempFile ("wav");
    {
        // The file has to be a readable wavetable, so that the import can be turned down only for
        // coming too late.
        const auto bytes = ui::wavetableWavBytes (sineTable (2));
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    struct Case { const char* name; std::function<void (ui::MainView&)> end; };
    const Case cases[] = {
        { "closed by its button", [] (ui::MainView& v) { v.getTableEditor().getButtons()[closeButton]->onClick(); } },
        { "closed by a tab",      [] (ui::MainView& v) { dynamic_cast<juce::Button*> (v.getChildComponent (1))->triggerClick(); dispatchPendingMessages(); } },
        { "opened again",         [] (ui::MainView& v) { v.openTableEditor (0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor->setUserTable (0, sineTable (5));
        auto& tableEditor = openTableEditor (0);
        const auto morph = tableEditor.morphFillHandler();
        const auto import = tableEditor.importHandler();
        // createTempFile only picks an unused name and creates nothing, so the file exists
        // afterwards only if the export ran.
        const auto exported = juce::File::createTempFile ("wav");
        const auto save = tableEditor.exportHandler();

        c.end (mainView());
        morph (8);
        import (file);
        save (exported);

        // A morph would leave 8 frames and the import 2, so 5 rules out both.
        EXPECT_EQ (tableEditor.getTable().frames.size(), 5u);
        EXPECT_EQ (processor->userTables[0].frames, sineTable (5).frames);
        EXPECT_FALSE (exported.exists());
    }

    file.deleteFile();
}
