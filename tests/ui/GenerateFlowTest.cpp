/*
 * Follows a generated preset from its document, through levelling, into the open main view. The
 * first test builds a document from a hand-made preset and checks its members and their order. The
 * second levels twenty seeded presets and measures each finished document again. The fixture tests
 * call generatePresetFor on a live editor and look at what the processor, the undo history and
 * preset stepping make of it. There allValues and expectNear compare snapshots of all parameters,
 * so an undo that forgets one of them is noticed.
 */
#include "../processor/StateTestHelpers.h"
#include "EditorFixture.h"

#include "processor/level/PresetLevel.h"
#include "ui/views/GenerateFlow.h"
#include "ui/views/UndoRedo.h"

#include <array>

namespace
{
    // Values come in the order of paramSpecs, so two snapshots compare index by index.
    // getRawParameterValue gives null for an unknown id, so each spec needs its parameter in the
    // tree.
    std::array<float, tvl::kNumParams> allValues (TonvaleProcessor& processor)
    {
        std::array<float, tvl::kNumParams> values {};

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = processor.apvts.getRawParameterValue (juce::String (tvl::paramSpecs()[i].id))->load();

        return values;
    }

    // The tolerance is relative: an expected 777 allows about 0.0078 either way, while an expected
    // 0 must come back exactly.
    void expectNear (const std::array<float, tvl::kNumParams>& values, const std::array<float, tvl::kNumParams>& expect)
    {
        // Undo and redo give values back through their normalised form: skewed ranges come back a
        // few float steps off at most.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], expect[i], std::abs (expect[i]) * 1e-5f) << tvl::paramSpecs()[i].id;
    }
}

TEST (GenerateFlow, DocumentHasTheHeaderThenTheValuesInOrderWithTheLevelledMaster)
{
    // The values cover a choice with its identifier, a master in the middle of the list, a plain
    // number and an id that no parameter is expected to have. The last one is kept in the
    // document, not dropped.
    tvl::GeneratedPreset preset { "Dusty Bass", "House", "Bass", { "Growl", "", "Wobble", "" },
                                  { { "flt_type", 0.0, "ladder_lp24", true },
                                    { "master", -3.0, "", false },
                                    { "osc_a_oct", -1.0, "", false },
                                    { "zz_unknown", 5.0, "", false } } };

    const auto document = ui::generatedPresetDocument (preset, -9.5f);
    EXPECT_EQ (stateTest::memberNames (document), juce::StringArray ("format", "version", "name", "genre", "category", "author", "macros", "params"));
    EXPECT_EQ (document["format"].toString(), "tonvale-preset");
    EXPECT_EQ ((int) document["version"], 2);
    EXPECT_EQ (document["name"].toString(), "Dusty Bass");
    EXPECT_EQ (document["genre"].toString(), "House");
    EXPECT_EQ (document["category"].toString(), "Bass");
    EXPECT_EQ (document["author"].toString(), "Generated");
    // Written on one line, the array compares as a single string. Unnamed macros stay as empty
    // strings, so "Wobble" keeps the third place.
    EXPECT_EQ (juce::JSON::toString (document["macros"], true), "[\"Growl\", \"\", \"Wobble\", \"\"]");

    // The preset's own master is replaced where it stands; a choice stays its identifier.
    const auto& params = document["params"];
    EXPECT_EQ (stateTest::memberNames (params), juce::StringArray ("flt_type", "master", "osc_a_oct", "zz_unknown"));
    EXPECT_TRUE (params["flt_type"].isString());
    EXPECT_EQ (params["flt_type"].toString(), "ladder_lp24");
    // -9.5 has an exact binary form, so it survives the way from float to double and can be
    // compared without a tolerance.
    EXPECT_EQ ((double) params["master"], -9.5);
    EXPECT_EQ ((double) params["osc_a_oct"], -1.0);

    // Without a master of its own, the levelled one comes last.
    preset.values.erase (preset.values.begin() + 1);
    EXPECT_EQ (stateTest::memberNames (ui::generatedPresetDocument (preset, 2.0f)["params"]),
               juce::StringArray ("flt_type", "osc_a_oct", "zz_unknown", "master"));
}

TEST (GenerateFlow, GeneratedPresetsPlayAtTheirCategorysLoudnessUnlessAPeakOrTheRangeHoldsThemBack)
{
    // 20 presets spread over the genres and every request, "Any" included, from fixed seeds.
    const auto& genres = tvl::Generator::genres();
    const auto& categories = tvl::Generator::categories();
    int numOnTarget = 0, numHeldByPeak = 0, numAtRangeEnd = 0, numOff = 0;

    for (int i = 0; i < 20; ++i)
    {
        // Multiplying before dividing spreads the picks over the whole genre list: with 79 genres,
        // i = 1 takes index 3 and i = 19 takes index 75. The categories wrap round instead, and
        // the seeds run from 7000 to 7019, so each run sees the same presets.
        const auto preset = tvl::Generator::generate (genres[(size_t) i * genres.size() / 20],
                                                      categories[(size_t) i % categories.size()], 7000u + (std::uint32_t) i);
        const auto document = ui::levelledGeneratedDocument (preset);
        // The category is read from the document because the request may have been "Any"; the
        // loudness target depends on the concrete one.
        const auto category = document["category"].toString();
        const auto masterDb = (float) (double) document["params"]["master"];
        // This measures the finished document, new master included, instead of relying on what the
        // levelling worked out.
        const auto level = measurePresetLevel (document["params"], category);
        SCOPED_TRACE (document["genre"].toString() + "/" + document["name"].toString() + " (" + category + "): master "
                      + juce::String (masterDb) + ", " + juce::String (level.phrase.loudnessDb) + " dB, peaks "
                      + juce::String (level.phrase.peakDb) + "/" + juce::String (level.triad.peakDb));

        EXPECT_EQ (category, juce::String (preset.category));
        EXPECT_GE (masterDb, -24.0f);
        EXPECT_LE (masterDb, 6.0f);
        // The flow measured at the preset's own master; the document's plays within float
        // rounding of the ceiling.
        EXPECT_LE (std::max (level.phrase.peakDb, level.triad.peakDb), kLevelPeakCeilingDb + 0.01f);

        // The range ends are sorted out before the fit is asked for. A master that can go no
        // further may leave a preset off its target with no peak in the way, and it would
        // otherwise count as off.
        if (masterDb <= kLevelMinMasterDb || masterDb >= kLevelMaxMasterDb)
            ++numAtRangeEnd;
        else if (const auto fit = levelFitOf (level, category, 1.0f); fit == LevelFit::onTarget)
            ++numOnTarget;
        else if (fit == LevelFit::heldByPeak)
            ++numHeldByPeak;
        else
        {
            ++numOff;
            // A non-fatal failure lets the loop go on, so one run reports each preset that is off,
            // with its trace.
            ADD_FAILURE() << "off its target with nothing holding it back";
        }
    }

    std::printf ("on target %d, held by a peak %d, at the master's range end %d, off %d\n",
                 numOnTarget, numHeldByPeak, numAtRangeEnd, numOff);
    // At least 95% of those not held back are on target: with 20 presets, none may be off.
    EXPECT_EQ (numOff, 0);
}

// Opens the editor after the base set-up, so that each test can use mainView() from its first
// line.
class GenerateInMainViewTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }
};

TEST_F (GenerateInMainViewTest, LoadsALevelledHouseBassThatOneUndoTakesBackAndEachRequestIsNew)
{
    auto& view = mainView();
    processor->loadPreset (3);
    setPlain (*processor, "flt_cutoff", 777.0f);
    setPlain (*processor, "macro2", 0.4f);
    // The returned copy is not needed: copyState first writes pending parameter changes into the
    // tree. With the two edits written and a new transaction begun, they stay out of the step that
    // generating adds, and its undo returns to a cutoff of 777, not to the preset as loaded.
    processor->apvts.copyState();
    processor->undoManager.beginNewTransaction();
    const auto before = allValues (*processor);
    const auto undoStepsBefore = processor->undoManager.getUndoDescriptions().size();

    view.generatePresetFor ("House", "Bass");
    dispatchPendingMessages();

    const auto info = processor->presetInfo();
    EXPECT_TRUE (info.name.isNotEmpty());
    EXPECT_EQ (info.genre, "House");
    EXPECT_EQ (info.category, "Bass");
    EXPECT_EQ (info.macroNames.size(), 4);
    // The index 3 left by loadPreset must not linger, as the generated sound is no entry of the
    // preset list.
    EXPECT_EQ (processor->currentPresetIndex, -1);
    const auto master = processor->apvts.getRawParameterValue ("master")->load();
    EXPECT_GE (master, -24.0f);
    EXPECT_LE (master, 6.0f);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Generate");
    // However many parameters changed, the history grows by a single step.
    EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), undoStepsBefore + 1);

    // Taken before the undo, as the redo is judged against it.
    const auto generated = allValues (*processor);
    ui::undoStep (processor->apvts, processor->undoManager);
    expectNear (allValues (*processor), before);
    ui::redoStep (processor->apvts, processor->undoManager);
    expectNear (allValues (*processor), generated);

    // The same request is made twice, so only a fresh result can make the two states differ.
    const auto first = processor->stateAsJson();
    view.generatePresetFor ("House", "Bass");
    EXPECT_NE (processor->stateAsJson(), first);
}

TEST_F (GenerateInMainViewTest, AnyGivesAConcreteCategoryAndSteppingThenStartsAtAnEnd)
{
    auto& view = mainView();
    view.generatePresetFor ("Techno", "Any");
    const auto category = processor->presetInfo().category;
    // These are the concrete categories; "Any" is left out, since it may be asked for but must not
    // be stored.
    EXPECT_TRUE (juce::StringArray ("Bass", "Lead", "Pad", "Pluck", "Keys", "Chord", "Stab", "Arp", "Bell", "FX").contains (category))
        << category;

    const auto& listed = view.getBrowser().getFiltered();
    ASSERT_FALSE (listed.empty());
    // With the index at -1 there is no neighbour to step to, so a step back lands on the last
    // listed preset and a step forward on the first.
    view.stepPreset (-1);
    EXPECT_EQ (processor->currentPresetIndex, listed.back());

    // Generating again puts the index back to -1; without it the step forward would set out from
    // the last entry.
    view.generatePresetFor ("Techno", "Any");
    view.stepPreset (+1);
    EXPECT_EQ (processor->currentPresetIndex, listed.front());
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Load preset");
}
