/*
 * Builds a modulation page directly on a processor, without the editor around it, and checks its
 * layout, its knob list, which LFO controls it shows, what it repaints and what its shape buttons
 * write. No test waits for the page's timer: where a parameter change has to reach the controls,
 * the test calls timerCallback() itself. Random shapes are predicted by a second generator with
 * the page's seed, which matches as long as both draw once per press. The last test adds a thread
 * that renders audio while the page publishes new LFO tables.
 */
#include "GestureCounter.h"
#include "ModPageFixture.h"
#include "RepaintCounter.h"

#include "engine/voice/Lfo.h"
#include "params/ParamBlocks.h"
#include "ui/views/pages/LfoShapes.h"
#include "ui/views/pages/ModPage.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    // The page's generator and each test's replay generator both start from this seed, so the
    // first replayed shape equals the one that the first press of "Rand" makes.
    constexpr juce::int64 shapeSeed = 20261216;

    // Takes an LFO index from 0 and builds the name that counts from 1: lfoId (2, "shape") is
    // "lfo3_shape".
    juce::String lfoId (int lfo, const char* member) { return "lfo" + juce::String (lfo + 1) + "_" + member; }
}

/** A modulation page of its own at the main view's 1168 x 520, its "Rand" seeded. */
class ModPageTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first because the page is built on its processor.
        EditorFixture::SetUp();
        page = std::make_unique<ui::ModPage> (*processor, allKnobs, random);
        page->setSize (1168, 520);
    }

    void TearDown() override
    {
        // The page refers to the processor, so it has to be gone before the base class tears down.
        page.reset();
        EditorFixture::TearDown();
    }

    float raw (const juce::String& id) const { return processor->apvts.getRawParameterValue (id)->load(); }

    /** Which of LFO n's rate knob and division combo are visible, and whether the rest is. */
    struct Shown { bool controls, rate, division; };
    // Reads each control's own visible flag, which works although the page is never put on the
    // desktop; isShowing() would be false for all of them here.
    Shown shown (int n) const
    {
        const auto& lfo = page->getLfo (n);
        const bool controls = lfo.shapeCombo->isVisible() && lfo.syncButton->isVisible()
                           && lfo.retrigButton->isVisible() && lfo.oneShotButton->isVisible();
        // Computed apart from controls because "not all visible" is weaker than "none visible":
        // with only the sync button showing, both flags are false and the check below fails.
        const bool none = ! lfo.shapeCombo->isVisible() && ! lfo.syncButton->isVisible()
                       && ! lfo.retrigButton->isVisible() && ! lfo.oneShotButton->isVisible();
        EXPECT_TRUE (controls || none) << "LFO " << n + 1 << " shows part of its controls";
        return { controls, lfo.rateKnob->isVisible(), lfo.divisionCombo->isVisible() };
    }

    /** Only LFO current's controls are visible, with its rate knob or (synced) its division. */
    void expectOnlyShown (int current, bool synced)
    {
        for (int n = 0; n < tvl::kNumLfos; ++n)
        {
            SCOPED_TRACE ("LFO " + juce::String (n + 1));
            const auto s = shown (n);
            EXPECT_EQ (s.controls, n == current);
            EXPECT_EQ (s.rate, n == current && ! synced);
            EXPECT_EQ (s.division, n == current && synced);
            EXPECT_EQ (page->getLfoTab (n).isSelected(), n == current);
        }

        EXPECT_EQ (page->getCurrentLfo(), current);
        EXPECT_EQ (page->getLfoEditor().getLfo(), current);
    }

    // These two are declared before page so that they outlive it when the fixture is destroyed;
    // the page's constructor fills allKnobs.
    juce::Random random { shapeSeed };
    std::vector<ui::Knob*> allKnobs;
    std::unique_ptr<ui::ModPage> page;
};

TEST_F (ModPageTest, LaysOutEnvelopesLfoControlsAndMacrosAtTheirPlaces)
{
    using R = juce::Rectangle<int>;

    for (int e = 0; e < 4; ++e)
    {
        SCOPED_TRACE ("envelope " + juce::String (e + 1));
        const auto& env = page->getEnv (e);
        // Four panels and three gaps fill the page exactly: 3 * 294 + 286 = 1168. Envelope 3 (e =
        // 2) starts at x 588, so its display is at 598.
        const int x0 = e * 294;   // panels 286 wide with 8 between
        EXPECT_EQ (env.display->getBounds(), R (x0 + 10, 36, 266, 104));
        ASSERT_EQ (env.knobRow.size(), 5u);

        // Five knobs of 54 starting at x0 + 6 end at x0 + 276, the same right edge as the display
        // and the chip.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ (env.knobRow[(size_t) k]->getBounds(), R (x0 + 6 + 54 * k, 144, 54, 70)) << k;

        EXPECT_EQ ((int) env.chip->getSourceId(), e + 1);
        EXPECT_EQ (env.chip->getText(), "Env " + juce::String (e + 1));
        EXPECT_EQ (env.chip->getBounds(), R (x0 + 220, 9, 56, 20));
    }

    EXPECT_EQ (page->getLfoEditor().getBounds(), R (10, 270, 560, 240));

    // All eight LFOs have their controls at the same bounds, so only one set may be visible at a
    // time; just the tabs differ in place, 60 apart. The shape combo, rate knob and division combo
    // share the centre line x = 671.
    for (int n = 0; n < 8; ++n)
    {
        SCOPED_TRACE ("LFO " + juce::String (n + 1));
        const auto& lfo = page->getLfo (n);
        EXPECT_EQ (page->getLfoTab (n).getBounds(), R (70 + 60 * n, 240, 56, 22));
        EXPECT_EQ (lfo.shapeCombo->getBounds(), R (580, 272, 182, 22));
        EXPECT_EQ (lfo.syncButton->getBounds(), R (580, 302, 58, 22));
        EXPECT_EQ (lfo.retrigButton->getBounds(), R (640, 302, 58, 22));
        EXPECT_EQ (lfo.oneShotButton->getBounds(), R (701, 302, 60, 22));
        EXPECT_EQ (lfo.rateKnob->getBounds(), R (636, 330, 70, 70));
        EXPECT_EQ (lfo.divisionCombo->getBounds(), R (600, 352, 142, 22));
        EXPECT_EQ (lfo.shapeCombo->getNumItems(), 7);
        EXPECT_EQ (lfo.divisionCombo->getNumItems(), 19);
    }

    const char* shapeNames[] = { "Ramp", "Decay", "Tri", "Pump", "Steps", "Rand" };
    const auto& buttons = page->getShapeButtons();
    ASSERT_EQ (buttons.size(), 6u);

    // Two rows of three: i % 3 picks the column and i / 3 the row, so "Steps" (i = 4) is at x 640,
    // y 444.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (buttons[(size_t) i]->getButtonText(), shapeNames[i]);
        EXPECT_EQ (buttons[(size_t) i]->getBounds(), R (580 + 60 * (i % 3), 416 + 28 * (i / 3), 57, 24)) << shapeNames[i];
    }

    const auto& macros = page->getMacroKnobs();
    ASSERT_EQ (macros.size(), 4u);
    for (int m = 0; m < 4; ++m)
    {
        EXPECT_EQ (macros[(size_t) m]->getBounds(), R (790 + 92 * m, 272, 92, 80));
        EXPECT_EQ (macros[(size_t) m]->label, "Macro " + juce::String (m + 1));
    }

    // Macro chips centred under their knobs (92 wide, 46 for the chip); the rest at a 73 pitch.
    struct Chip { int id; const char* text; R bounds; };
    const Chip chips[] = {
        { 17, "M1",    R (813, 360, 46, 20) }, { 18, "M2",   R (905, 360, 46, 20) },
        { 19, "M3",    R (997, 360, 46, 20) }, { 20, "M4",   R (1089, 360, 46, 20) },
        { 13, "Velo",  R (792, 432, 69, 20) }, { 14, "Note", R (865, 432, 69, 20) },
        { 15, "Wheel", R (938, 432, 69, 20) }, { 16, "AT",   R (1011, 432, 69, 20) },
        { 21, "Rand",  R (1084, 432, 69, 20) },
    };

    // The order of the chips counts as well as their places, since getChips() is read by index:
    // entry 1 is M2.
    const auto& made = page->getChips();
    ASSERT_EQ (made.size(), std::size (chips));
    for (size_t k = 0; k < made.size(); ++k)
    {
        SCOPED_TRACE (chips[k].text);
        EXPECT_EQ ((int) made[k]->getSourceId(), chips[k].id);
        EXPECT_EQ (made[k]->getText(), chips[k].text);
        EXPECT_EQ (made[k]->getBounds(), chips[k].bounds);
        EXPECT_TRUE (made[k]->isVisible());
    }
}

TEST_F (ModPageTest, ListsItsThirtyTwoKnobsEnvelopesThenRatesThenMacros)
{
    std::vector<int> expected;
    std::vector<juce::String> labels;
    const char* envLabels[] = { "A", "D", "S", "R", "Curve" };

    // Knobs are expected envelope by envelope, five to each, so envelope 2's sustain is entry 1 *
    // 5 + 2 = 7.
    for (int e = 0; e < 4; ++e)
        for (int f = 0; f < 5; ++f)
        {
            expected.push_back (tvl::envParam (e, f));
            labels.push_back (envLabels[f]);
        }
    // The rate knobs of all eight LFOs belong in the list, although only the selected LFO's can be
    // visible: 20 + 8 + 4 = 32.
    for (int n = 0; n < 8; ++n)
    {
        expected.push_back (tvl::lfoParam (n, tvl::LfoParam::rate));
        labels.push_back ("Rate");
    }
    for (int m = 0; m < 4; ++m)
    {
        expected.push_back (tvl::macroParam (m));
        labels.push_back ("Macro " + juce::String (m + 1));
    }

    ASSERT_EQ (allKnobs.size(), 32u);
    for (size_t k = 0; k < allKnobs.size(); ++k)
    {
        EXPECT_EQ (allKnobs[k]->getParamIndex(), expected[k]) << "knob " << k;
        EXPECT_EQ (allKnobs[k]->label, labels[k]) << "knob " << k;
    }
}

TEST_F (ModPageTest, ShowsOneLfoWithItsRateOrDivisionAsSyncChangesByButtonPresetAndUndo)
{
    expectOnlyShown (0, false);

    // The button writes the parameter; the swap waits for the page's tick.
    processor->undoManager.beginNewTransaction();
    // The synchronous notification runs the button's handler before the call returns, so the
    // parameter can be checked on the next line, ahead of any tick.
    page->getLfo (0).syncButton->setToggleState (true, juce::sendNotificationSync);
    ASSERT_EQ (raw ("lfo1_sync"), 1.0f);
    page->timerCallback();
    expectOnlyShown (0, true);

    processor->apvts.copyState();   // hands the tree's pending change to the undo manager
    processor->undoManager.undo();
    ASSERT_EQ (raw ("lfo1_sync"), 0.0f);
    page->timerCallback();
    expectOnlyShown (0, false);

    // Selecting swaps the controls at once, with no tick in between, unlike a change of sync.
    page->select (5);
    expectOnlyShown (5, false);

    // The preset syncs LFO 6, the one selected now (index 5), so the swap has to come from the
    // parameter, with no button pressed.
    ASSERT_TRUE (processor->loadStateJson (R"({"format": "tonvale-preset", "name": "Synced", "params": {"lfo6_sync": 1}})"));
    page->timerCallback();
    expectOnlyShown (5, true);

    page->select (0);
    expectOnlyShown (0, false);
}

TEST_F (ModPageTest, SelectingRepaintsTheEditorAndOnlyTheTabsThatChange)
{
    auto& editorRepaints = RepaintCounter::install (page->getLfoEditor());
    std::vector<RepaintCounter*> tabRepaints;
    for (int n = 0; n < 8; ++n)
        tabRepaints.push_back (&RepaintCounter::install (page->getLfoTab (n)));

    // LFO 1 is already selected: the editor still repaints once, but no tab changes its look.
    page->select (0);
    EXPECT_EQ (editorRepaints.count, 1);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ (tabRepaints[(size_t) n]->count, 0) << "tab " << n;

    page->select (2);
    // The counters run on from the first select(), which added nothing to the tabs, so a count of
    // 1 comes from this change alone: tab 0 loses the selection and tab 2 gains it.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ (tabRepaints[(size_t) n]->count, n == 0 || n == 2 ? 1 : 0) << "tab " << n;
}

TEST_F (ModPageTest, EachShapeButtonGivesTheSelectedLfoItsPointsAndMakesItCustomInOneUndoStep)
{
    page->select (2);
    auto* shape = processor->apvts.getParameter ("lfo3_shape");
    const auto shapeBefore = raw ("lfo3_shape");
    // Starting from custom, a press would not change the shape, and neither the switch to custom
    // nor its undo could be seen.
    ASSERT_NE ((int) shapeBefore, (int) tvl::LfoShape::custom);

    std::vector<float> otherShapes;
    std::vector<Points> otherPoints;
    for (int n = 0; n < 8; ++n)
    {
        otherShapes.push_back (raw (lfoId (n, "shape")));
        otherPoints.push_back (processor->lfoPoints[(size_t) n]);
    }

    juce::Random replay (shapeSeed);
    const auto& buttons = page->getShapeButtons();

    for (size_t b = 0; b < buttons.size(); ++b)
    {
        const auto name = buttons[b]->getButtonText();
        SCOPED_TRACE (name);
        // Buttons within the stored shapes have fixed points; one past them draws from replay,
        // just as its press will draw from the page's generator. Drawing for any other button
        // would put the two out of step.
        const auto expected = b < ui::lfoshapes::storedShapes().size() ? ui::lfoshapes::storedShapes()[b].points
                                                                        : ui::lfoshapes::randomShape (replay);

        setPlain (*processor, "lfo3_shape", shapeBefore);
        // Hands the reset of the shape to the undo manager before the new transaction opens, so
        // that the undo below takes back the press and not the reset as well.
        processor->apvts.copyState();
        processor->undoManager.beginNewTransaction();
        GestureCounter gestures (*shape);

        buttons[b]->onClick();

        // getValue() is normalised to 0..1, so 1.0 is the last choice of the shape parameter,
        // custom.
        EXPECT_EQ (shape->getValue(), 1.0f);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
        EXPECT_TRUE (samePoints (processor->lfoPoints[2], expected));
        EXPECT_FLOAT_EQ (page->getLfoEditor().value (0.0f), expected.front().y) << "the engine's table";

        for (int n = 0; n < 8; ++n)
        {
            if (n == 2)
                continue;
            EXPECT_EQ (raw (lfoId (n, "shape")), otherShapes[(size_t) n]) << "LFO " << n + 1;
            EXPECT_TRUE (samePoints (processor->lfoPoints[(size_t) n], otherPoints[(size_t) n])) << "LFO " << n + 1;
        }

        // The press's change may still be waiting in the parameter tree; copyState() passes it to
        // the undo manager, so that undo() has it to take back.
        processor->apvts.copyState();
        processor->undoManager.undo();
        EXPECT_EQ (raw ("lfo3_shape"), shapeBefore) << "one undo step takes the shape back";
    }
}

// Every press publishes a whole table through the engine's double buffer, waiting for the block
// that was reading the half it refills. Built with QUENVAR_THREAD_SANITIZER this also checks each
// hand-over; unsanitized it checks the audio stays finite and the last press wins whole.
TEST_F (ModPageTest, RandPressedFasterThanTheAudioBlocksNeverDisturbsTheRenderingThread)
{
    setPlain (*processor, "lfo1_shape", (float) tvl::LfoShape::custom);
    setPlain (*processor, "lfo1_rate", 40.0f);
    // Full modulation from LFO 1, with four notes held throughout, makes the audio thread use the
    // table while the presses replace it.
    setPlain (*processor, "mod1_src", 5.0f);    // LFO 1
    setPlain (*processor, "mod1_dst", 1.0f);    // the first destination
    setPlain (*processor, "mod1_amt", 1.0f);
    for (int note : { 48, 55, 60, 67 })
        processor->keyboardState.noteOn (1, note, 1.0f);

    // The audio thread only ever sets finite to false, so a single bad sample is remembered until
    // the check after the join.
    std::atomic<bool> done { false }, finite { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        while (! done.load())
        {
            midi.clear();
            processor->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;

            blocks.fetch_add (1);
        }
    });

    // Waits until four blocks are done, so that the presses begin with the audio thread already
    // rendering.
    while (blocks.load() < 4)
        std::this_thread::yield();

    juce::Random replay (shapeSeed);
    Points last;
    auto& rand = *page->getShapeButtons().back();
    const int blocksBefore = blocks.load();

    // At least 300 presses, and on until 8 blocks have rendered meanwhile, however the two
    // threads are scheduled.
    for (int press = 0; press < 300 || blocks.load() < blocksBefore + 8; ++press)
    {
        rand.onClick();
        // One draw for each press keeps replay level with the page's generator, however many
        // presses the loop takes, and last ends as the final press's points.
        last = ui::lfoshapes::randomShape (replay);
    }

    done = true;
    // Nothing renders after the join, so the table can be read and published again below without
    // the audio thread taking part.
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_TRUE (samePoints (processor->lfoPoints[0], last));

    // The table the audio ended with is the last shape whole: publishing it again, with nothing
    // rendering, gives the same values.
    const auto* playing = processor->engine.lfoTables[0].current();
    // The values are copied out because the pointer leads into the engine's own buffer, which
    // later publishing refills.
    const std::vector<float> published (playing, playing + tvl::kLfoTableSize);
    processor->setLfoPoints (0, last);
    const auto* again = processor->engine.lfoTables[0].current();
    // A different address shows that publishing moved to the other half, so the comparison below
    // is between two separately written tables and not of one with itself.
    EXPECT_NE (again, playing);
    EXPECT_EQ (published, std::vector<float> (again, again + tvl::kLfoTableSize));
}
