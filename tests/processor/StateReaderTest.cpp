/*
 * Loads state and preset documents into a processor and checks what arrives in its parameters,
 * user tables, LFO points, effect order, header and preset index. Helpers at the top build JSON
 * and Base64 input or compare results; the tests then go through loadStateJson or
 * setStateInformation and read the processor back. Case tables run against one processor, so each
 * case starts from what the previous one left and also relies on the load to reset what its
 * document omits. The formats "tonvale-state" and "tonvale-preset" differ in where the header sits
 * and in what happens to currentPresetIndex.
 */
#include "ParameterAccess.h"
#include "ProcessorFixture.h"
#include "StateTestHelpers.h"

#include "processor/state/StateDocument.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Point = TonvaleProcessor::LfoPoint;

    // The shape the tests expect in an LFO slot when a document gives it no usable points: up from
    // -1 to 1 at the halfway point, then back down.
    const std::vector<Point> triangle { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } };

    // ChangeBroadcaster delivers its callbacks asynchronously, so a test has to call
    // dispatchPendingMessages before it reads count; otherwise a message that was sent would not
    // show up yet.
    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    // Records a failure that names the id when the lookup finds nothing. It uses EXPECT because
    // gtest's ASSERT macros need a function that returns void.
    int index (const char* id)
    {
        const int i = tvl::findParam (id);
        EXPECT_GE (i, 0) << id;
        return i;
    }

    const tvl::ParamSpec& spec (const char* id) { return tvl::paramSpecs()[(size_t) index (id)]; }

    float valueOf (TonvaleProcessor& p, const char* id) { return stateTest::plainValue (parameterAt (p, index (id))); }

    /** Base64 of n bytes of 16-bit samples: sample i is (i % 200) - 100. */
    juce::String sampleData (size_t numBytes)
    {
        juce::MemoryBlock bytes (numBytes);

        // Writes the low byte first, whatever the byte order of the machine. Sample 0 is -100,
        // which is 0xff9c in 16 bits, so the block starts with 9c and then ff. With an odd
        // numBytes the last byte belongs to no sample and is not written here.
        for (size_t i = 0; i + 1 < numBytes; i += 2)
        {
            const auto q = (juce::uint16) (juce::int16) ((int) ((i / 2) % 200) - 100);
            bytes[i] = (char) (q & 0xff);
            bytes[i + 1] = (char) (q >> 8);
        }

        return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
    }

    // The extra text is pasted in unescaped, so callers must pass a complete JSON value such as an
    // object with its braces.
    juce::String stateWithExtra (const juce::String& extra)
    {
        return "{\"format\": \"tonvale-state\", \"params\": {}, \"extra\": " + extra + "}";
    }

    void expectPoints (const std::vector<Point>& actual, const std::vector<Point>& expected)
    {
        // Stops here on a size mismatch, which keeps the loop below from indexing past the end of
        // expected. The points themselves are compared exactly, so coordinates have to survive the
        // trip through JSON text without any rounding.
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (actual[i].x, expected[i].x);
            EXPECT_EQ (actual[i].y, expected[i].y);
            EXPECT_EQ (actual[i].curve, expected[i].curve);
        }
    }

    /** Every parameter within its float normalisation round trip of the other processor's. */
    void expectSameParameters (TonvaleProcessor& actual, TonvaleProcessor& expected)
    {
        // The tolerance grows with the range of each parameter: one spanning 20000 units may be
        // off by 0.02, one spanning a single unit by 0.000001.
        const auto& specs = tvl::paramSpecs();

        for (size_t i = 0; i < specs.size(); ++i)
        {
            SCOPED_TRACE (specs[i].id);
            // Setting a value goes through the normalised form and back in single precision.
            EXPECT_NEAR (stateTest::plainValue (parameterAt (actual, (int) i)), stateTest::plainValue (parameterAt (expected, (int) i)),
                         1e-6f * (specs[i].max - specs[i].min));
        }
    }
}

using StateReader = ProcessorFixture;

// The block goes into a second, newly built processor, so non-default values found there can only
// have come through the block.
TEST_F (StateReader, RoundTripThroughTheHostRestoresEverything)
{
    stateTest::makeEverythingNonDefault (*processor);

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    ASSERT_GT (block.getSize(), 0u);
    // The block must not end in a zero byte. The text therefore has no terminator to stop at, and
    // its length has to come from the size passed to setStateInformation.
    EXPECT_NE (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    TonvaleProcessor restored;
    CountingListener changes;
    restored.presetChanged.addChangeListener (&changes);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    // Delivers the pending message now instead of waiting for a message loop. Sends that are still
    // pending merge into one callback, so the count is 1 however often the load signalled.
    restored.presetChanged.dispatchPendingMessages();
    // Locals are destroyed in reverse order, so changes goes before restored; it has to leave the
    // listener list first or the broadcaster would keep a dangling pointer.
    restored.presetChanged.removeChangeListener (&changes);
    EXPECT_EQ (changes.count, 1);

    expectSameParameters (restored, *processor);

    for (size_t slot = 0; slot < restored.userTables.size(); ++slot)
    {
        SCOPED_TRACE (slot);
        const auto& original = processor->userTables[slot];
        const auto& table = restored.userTables[slot];
        EXPECT_EQ (table.name, original.name);
        ASSERT_EQ (table.frames.size(), original.frames.size());

        // Half a 16-bit step of the table's scale, plus single-precision rounding.
        const float tolerance = StateDocument::tableScale (original) / 32767.0f * 0.5f + 1e-6f;

        for (size_t f = 0; f < table.frames.size(); ++f)
            for (size_t i = 0; i < table.frames[f].size(); ++i)
                ASSERT_NEAR (table.frames[f][i], original.frames[f][i], tolerance) << "frame " << f << " sample " << i;

        // Filling userTables is not enough: the engine must also have a table to return for this
        // slot.
        ASSERT_NE (restored.engine.tableFor ((int) slot), nullptr);
    }

    for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
    {
        SCOPED_TRACE (lfo);
        expectPoints (restored.lfoPoints[(size_t) lfo], processor->lfoPoints[(size_t) lfo]);
    }

    EXPECT_TRUE (std::equal (std::begin (restored.fxOrder), std::end (restored.fxOrder), std::begin (processor->fxOrder)));

    const auto header = restored.presetInfo();
    const auto expected = processor->presetInfo();
    EXPECT_EQ (header.name, expected.name);
    EXPECT_EQ (header.genre, expected.genre);
    EXPECT_EQ (header.category, expected.category);
    EXPECT_EQ (header.macroNames, expected.macroNames);

    // A second write of the restored state carries the same tables, shapes, order and header.
    const auto first = juce::JSON::parse (processor->stateAsJson());
    const auto second = juce::JSON::parse (restored.stateAsJson());
    // Only these two members are compared as text. The params member is left out because its
    // values may differ slightly after normalisation; expectSameParameters has covered them with a
    // tolerance.
    EXPECT_EQ (juce::JSON::toString (second["extra"]), juce::JSON::toString (first["extra"]));
    EXPECT_EQ (juce::JSON::toString (second["preset"]), juce::JSON::toString (first["preset"]));
}

// Starts from a processor with nothing at its default, so a member the load forgets to reset shows
// up as a leftover.
TEST_F (StateReader, PresetWithoutExtraResetsEverythingItDoesNotName)
{
    stateTest::makeEverythingNonDefault (*processor);
    // The value 17 only has to be recognisable afterwards: loading the preset format must not
    // touch the index.
    ProcessorTestAccess::setCurrentPresetIndex (*processor, 17);

    const juce::String factory = "{\n \"format\": \"tonvale-preset\",\n \"version\": 1,\n \"name\": \"Warm Keys\",\n"
                                 " \"genre\": \"Lo-Fi\",\n \"category\": \"Keys\",\n \"author\": \"Tonvale Factory\",\n"
                                 " \"macros\": [\"Tone\", \"\", \"Wow\", \"\"],\n"
                                 " \"params\": {\n  \"master\": 0.5,\n  \"osc_a_oct\": -1,\n  \"osc_a_table\": \"vowels\"\n }\n}";
    ASSERT_TRUE (processor->loadStateJson (factory));

    const auto header = processor->presetInfo();
    EXPECT_EQ (header.name, "Warm Keys");
    EXPECT_EQ (header.genre, "Lo-Fi");
    EXPECT_EQ (header.category, "Keys");
    EXPECT_EQ (header.macroNames, juce::StringArray ("Tone", "", "Wow", ""));
    EXPECT_EQ (processor->currentPresetIndex, 17);

    for (size_t slot = 0; slot < processor->userTables.size(); ++slot)
    {
        EXPECT_EQ (processor->userTables[slot].name, "User");
        EXPECT_TRUE (processor->userTables[slot].frames.empty());
    }

    for (const auto& points : processor->lfoPoints)
        expectPoints (points, triangle);

    for (int i = 0; i < tvl::kNumFxModules; ++i)
        EXPECT_EQ (processor->fxOrder[i], i);

    const auto& specs = tvl::paramSpecs();

    for (size_t i = 0; i < specs.size(); ++i)
    {
        SCOPED_TRACE (specs[i].id);
        // The three parameters named in the document take its values, with the choice name
        // "vowels" becoming index 3. The rest must be back at their defaults.
        const float expected = specs[i].id == "master" ? 0.5f : specs[i].id == "osc_a_oct" ? -1.0f
                             : specs[i].id == "osc_a_table" ? 3.0f : specs[i].defaultValue;
        EXPECT_NEAR (stateTest::plainValue (parameterAt (*processor, (int) i)), expected, 1e-6f * (specs[i].max - specs[i].min));
    }
}

// Refusal has to come before any change is made: the serialised state, the preset index and the
// listener count are all compared after the whole list has been tried.
TEST_F (StateReader, WrongFormatChangesNothingAndSendsNothing)
{
    stateTest::makeEverythingNonDefault (*processor);
    ProcessorTestAccess::setCurrentPresetIndex (*processor, 4);
    const auto before = processor->stateAsJson();

    CountingListener changes;
    processor->presetChanged.addChangeListener (&changes);

    // The format is matched exactly, so a difference in case or a trailing space is enough to
    // refuse. The other entries cover a missing or numeric format, a root that is not an object,
    // and text that does not parse.
    const char* refused[] {
        "{\"format\": \"Tonvale-State\", \"params\": {}}",
        "{\"format\": \"tonvale-state \", \"params\": {}}",
        "{\"params\": {\"master\": 0.1}}",
        "{\"format\": 7}",
        "[\"tonvale-state\"]",
        "tonvale-state",
        "{\"format\": \"tonvale-state\", \"params\": {",
        "",
    };

    for (const char* text : refused)
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (processor->loadStateJson (text));
    }

    processor->presetChanged.dispatchPendingMessages();
    processor->presetChanged.removeChangeListener (&changes);
    EXPECT_EQ (changes.count, 0);
    EXPECT_EQ (processor->stateAsJson(), before);
    EXPECT_EQ (processor->currentPresetIndex, 4);

    // A size of zero, a negative size and a null pointer must each leave the state as it was. The
    // null pointer comes with a size of 10, so checking the size alone would not catch it.
    const juce::String junk = "not json";
    processor->setStateInformation (junk.toRawUTF8(), 0);
    processor->setStateInformation (junk.toRawUTF8(), -5);
    processor->setStateInformation (nullptr, 10);
    EXPECT_EQ (processor->stateAsJson(), before);
}

// The state format keeps the header inside a "preset" object, while the preset format has it at
// the top level. Each member falls back on its own, so a bad name does not cost a good genre.
TEST_F (StateReader, HeaderFallsBackMemberByMemberAndKeepsFourMacros)
{
    struct Case { const char* doc; const char* name; const char* genre; juce::StringArray macros; };
    // The macro list comes out with four entries: six are cut to the first four, and two are
    // padded. Scalars turn into text, so 7 gives "7" and true gives "1", but objects, arrays and
    // numbers that overflow to infinity such as 1e999 count as absent.
    const Case cases[] {
        { "{\"format\": \"tonvale-state\"}", "Init", "", { "", "", "", "" } },
        { "{\"format\": \"tonvale-state\", \"preset\": \"Pad\"}", "Init", "", { "", "", "", "" } },
        { "{\"format\": \"tonvale-preset\", \"genre\": \"House\"}", "Init", "House", { "", "", "", "" } },
        { "{\"format\": \"tonvale-preset\", \"name\": \"Six\", \"macros\": [\"1\", \"2\", \"3\", \"4\", \"5\", \"6\"]}", "Six", "", { "1", "2", "3", "4" } },
        { "{\"format\": \"tonvale-preset\", \"name\": \"Two\", \"macros\": [\"A\", 7]}", "Two", "", { "A", "7", "", "" } },
        { "{\"format\": \"tonvale-preset\", \"name\": 1e999, \"genre\": null, \"macros\": [-1e999, \"B\"]}", "Init", "", { "", "B", "", "" } },
        { "{\"format\": \"tonvale-preset\", \"name\": \"\", \"macros\": \"A\"}", "", "", { "", "", "", "" } },
        { "{\"format\": \"tonvale-preset\", \"name\": {\"a\": 1}, \"genre\": [\"x\"], \"macros\": [{}, [], true]}", "Init", "", { "", "", "1", "" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.doc);
        ASSERT_TRUE (processor->loadStateJson (c.doc));
        const auto header = processor->presetInfo();
        EXPECT_EQ (header.name, c.name);
        EXPECT_EQ (header.genre, c.genre);
        EXPECT_EQ (header.category, "");
        EXPECT_EQ (header.macroNames, c.macros);
    }
}

// A state document looks up its name and genre among the library entries and sets the index to the
// match, or to -1 without one. A preset document leaves the index alone.
TEST_F (StateReader, StateFindsItsLibraryEntryAnewPresetLeavesTheIndex)
{
    auto& entries = ProcessorTestAccess::library (*processor).entries;
    entries.clear();

    // "House" and "Stab" appear twice, at 1 and 2, to pin down that the first match wins. "Organ"
    // is filed under lower-case "house", so a search for "House" must miss it.
    for (const auto& [genre, name] : { std::pair { "Ambient", "Drift" }, { "House", "Stab" }, { "House", "Stab" }, { "house", "Organ" } })
    {
        PresetEntry entry;
        entry.genre = genre;
        entry.name = name;
        entries.push_back (entry);
    }

    struct Case { const char* doc; int startIndex; int expected; };
    // In the state cases startIndex differs from the expected index, so a load that did nothing
    // would fail. In the preset cases the two are equal.
    const Case cases[] {
        { "{\"format\": \"tonvale-state\", \"preset\": {\"name\": \"Stab\", \"genre\": \"House\"}}", -1, 1 },
        { "{\"format\": \"tonvale-state\", \"preset\": {\"name\": \"Drift\", \"genre\": \"Ambient\"}}", 3, 0 },
        { "{\"format\": \"tonvale-state\", \"preset\": {\"name\": \"Organ\", \"genre\": \"House\"}}", 2, -1 },
        { "{\"format\": \"tonvale-state\"}", 2, -1 },
        { "{\"format\": \"tonvale-preset\", \"name\": \"Stab\", \"genre\": \"House\"}", 3, 3 },
        { "{\"format\": \"tonvale-preset\", \"name\": \"Nothing\"}", -1, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.doc);
        ProcessorTestAccess::setCurrentPresetIndex (*processor, c.startIndex);
        ASSERT_TRUE (processor->loadStateJson (c.doc));
        EXPECT_EQ (processor->currentPresetIndex, c.expected);
    }
}

// Whatever the document lists, the result holds each of the 12 modules once. An order with gaps or
// repeats would drop a module or run it twice.
TEST_F (StateReader, EffectOrderKeepsKnownModulesOnceThenAppendsTheRest)
{
    struct Case { const char* order; std::array<int, tvl::kNumFxModules> expected; };
    // In the first case "reverb" is 9 and "delay" is 8; the repeat and the unknown "wobble" are
    // dropped, and the remaining modules follow in ascending order. Names are case-sensitive, and
    // entries that are not strings are skipped, so the second case keeps only "eq", which is 10.
    const Case cases[] {
        { "[\"reverb\", \"reverb\", \"delay\", \"wobble\"]", { 9, 8, 0, 1, 2, 3, 4, 5, 6, 7, 10, 11 } },
        { "[\"Reverb\", 3, null, [\"eq\"], \"eq\"]", { 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11 } },
        { "\"eq\"", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "[\"compressor\", \"eq\", \"reverb\", \"delay\", \"resonator\", \"freqshift\", \"hyper\", \"phaser\", \"flanger\", "
          "\"chorus\", \"fracture\", \"distortion\", \"compressor\", \"eq\"]", { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.order);
        ASSERT_TRUE (processor->loadStateJson (stateWithExtra (juce::String ("{\"fxOrder\": ") + c.order + "}")));
        EXPECT_TRUE (std::equal (c.expected.begin(), c.expected.end(), std::begin (processor->fxOrder)));
    }
}

// A frame is 2048 samples of 16 bits, or 4096 bytes. The number of frames loaded is the smallest
// of the stated count, the whole frames in the data, and 256.
TEST_F (StateReader, TablesReadOnlyWholeFramesUpToTheCountAndAtMost256)
{
    struct Case { const char* name; juce::String table; const char* expectedName; size_t expectedFrames; float scale; };
    const auto data = [] (size_t bytes) { return "\"" + sampleData (bytes) + "\""; };
    // In the first case 10240 bytes hold two and a half frames, so a count of 3 yields 2. A scale
    // that is missing, not finite or too large in magnitude becomes 1, while -9.9e5 is still
    // accepted. Base64 is read strictly: a line break in the data, or a length that is not a
    // multiple of four, leaves no frames but keeps the name.
    const Case cases[] {
        { "count above the data", "{\"name\": \"T\", \"frames\": 3, \"scale\": 2.0, \"data\": " + data (10240) + "}", "T", 2, 2.0f },
        { "count below the data", "{\"name\": \"T\", \"frames\": 1, \"scale\": 0.5, \"data\": " + data (3 * 4096) + "}", "T", 1, 0.5f },
        { "count 0", "{\"name\": \"T\", \"frames\": 0, \"scale\": 1, \"data\": " + data (4096) + "}", "T", 0, 1.0f },
        { "negative count", "{\"frames\": -4, \"data\": " + data (4096) + "}", "User", 0, 1.0f },
        { "count as text", "{\"frames\": \"2\", \"data\": " + data (2 * 4096) + "}", "User", 2, 1.0f },
        { "count past the maximum", "{\"frames\": 100000, \"data\": " + data (300 * 4096) + "}", "User", 256, 1.0f },
        { "count not finite", "{\"frames\": 1e999, \"data\": " + data (4096) + "}", "User", 0, 1.0f },
        { "scale missing", "{\"name\": \"S\", \"frames\": 1, \"data\": " + data (4096) + "}", "S", 1, 1.0f },
        { "scale not finite", "{\"frames\": 1, \"scale\": \"inf\", \"data\": " + data (4096) + "}", "User", 1, 1.0f },
        { "scale beyond a float", "{\"frames\": 1, \"scale\": 1e300, \"data\": " + data (4096) + "}", "User", 1, 1.0f },
        { "scale past the sample limit", "{\"frames\": 1, \"scale\": 3e38, \"data\": " + data (4096) + "}", "User", 1, 1.0f },
        { "negative scale past the sample limit", "{\"frames\": 1, \"scale\": -2e6, \"data\": " + data (4096) + "}", "User", 1, 1.0f },
        { "scale within the sample limit", "{\"frames\": 1, \"scale\": -9.9e5, \"data\": " + data (4096) + "}", "User", 1, -9.9e5f },
        { "line break inside data", "{\"name\": \"Broken\", \"frames\": 1, \"data\": \"" + sampleData (4096).replaceSection (100, 0, "\\n") + "\"}", "Broken", 0, 1.0f },
        { "data cut short of a group", "{\"name\": \"Cut\", \"frames\": 1, \"data\": \"" + sampleData (4096).dropLastCharacters (1) + "\"}", "Cut", 0, 1.0f },
        { "not an object", "[1, 2]", "User", 0, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (processor->loadStateJson (stateWithExtra ("{\"tables\": {\"b\": " + c.table + "}}")));

        const auto& table = processor->userTables[1];
        EXPECT_EQ (table.name, c.expectedName);
        ASSERT_EQ (table.frames.size(), c.expectedFrames);

        for (size_t f = 0; f < table.frames.size(); ++f)
        {
            for (size_t i : { (size_t) 0, (size_t) 150, (size_t) 2047 })
            {
                // The sample pattern runs on across frames. Frame 1 starts at sample 2048, and
                // 2048 % 200 is 48, so its first value is -52.
                const int q = (int) ((f * 2048 + i) % 200) - 100;
                // This comparison is exact, so the order of operations matters: dividing first and
                // then scaling can round differently from scaling first.
                ASSERT_EQ (table.frames[f][i], ((float) q / 32767.0f) * c.scale) << "frame " << f << " sample " << i;
            }
        }

        // Only "b" is in the document, and it belongs to slot 1. The neighbouring slots must stay
        // empty.
        EXPECT_TRUE (processor->userTables[0].frames.empty());
        EXPECT_TRUE (processor->userTables[2].frames.empty());
    }
}

TEST_F (StateReader, LoadedTablesDoNotSelectTheUserChoiceOnTheirOwn)
{
    stateTest::makeEverythingNonDefault (*processor);
    auto doc = juce::JSON::parse (processor->stateAsJson());
    // getDynamicObject returns the object that doc itself refers to, so removing the property here
    // changes the text written below.
    doc["params"].getDynamicObject()->removeProperty ("osc_a_table");

    ASSERT_TRUE (processor->loadStateJson (juce::JSON::toString (doc)));
    EXPECT_EQ (processor->userTables[0].frames.size(), 1u);
    EXPECT_EQ (valueOf (*processor, "osc_a_table"), spec ("osc_a_table").defaultValue);
}

// A point counts only if it is an array of exactly three elements. If fewer than two points
// remain, the whole shape is replaced by the triangle.
TEST_F (StateReader, LfoShapesSkipMalformedPointsAndFallBackToTheTriangle)
{
    struct Case { const char* member; std::vector<Point> expected; };
    // The outer points are moved to the ends: x values of 0.3 and 0.8 become 0 and 1. Coordinates
    // that are not finite as a float become 0, which includes 1e300, while finite ones beyond the
    // limits are clamped, so a y of 3e38 becomes 1 and a curve of -3e38 becomes -1.
    const Case cases[] {
        { "[[0, -1, 0], [0.5, 1], [1, 1, 0.5]]", { { 0.0f, -1.0f, 0.0f }, { 1.0f, 1.0f, 0.5f } } },
        { "[[0.4, 0.2, 0]]", triangle },
        { "[]", triangle },
        { "\"[[0, 1, 0], [1, 0, 0]]\"", triangle },
        { "[[0.2, 0.3, 0.1], {\"x\": 0}, 5, [0.9, -0.3, -0.2, 0]]", triangle },
        { "[[0.3, \"0.75\", 0], [0.8, 0.5, true]]", { { 0.0f, 0.75f, 0.0f }, { 1.0f, 0.5f, 1.0f } } },
        { "[[0, \"nan\", 0], [0.5, 1e999, 0.25], [1, 1e300, null]]", { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.0f, 0.25f }, { 1.0f, 0.0f, 0.0f } } },
        { "[[0, 3e38, 0], [0.5, -2, 9], [0.75, 0.25, -3e38], [1, -3e38, 0]]",
          { { 0.0f, 1.0f, 0.0f }, { 0.5f, -1.0f, 1.0f }, { 0.75f, 0.25f, -1.0f }, { 1.0f, -1.0f, 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.member);
        ASSERT_TRUE (processor->loadStateJson (stateWithExtra (juce::String ("{\"lfoShapes\": {\"lfo4\": ") + c.member + "}}")));
        // The member "lfo4" counts from one and lands at index 3. Slot 0 is not named in the
        // document and has to hold the triangle.
        expectPoints (processor->lfoPoints[3], c.expected);
        expectPoints (processor->lfoPoints[0], triangle);
    }
}

TEST_F (StateReader, ParameterValuesFallBackToTheDefaultWhenMissingOrUnmatched)
{
    struct Case { const char* id; const char* json; float expected; };
    const auto& table = spec ("osc_a_table");
    const auto& cutoff = spec ("flt_cutoff");
    // Choice names must match exactly or the default is used, whereas numbers are clamped: 99
    // becomes 5, the last index. For the cutoff, 1e300 is a finite double and clamps to the
    // maximum, but 1e999 parses as infinity and gives the default. Text is read up to the end of
    // its number, so "440 Hz" is 440.
    const Case cases[] {
        { "osc_a_table", "\"vowels \"", table.defaultValue },
        { "osc_a_table", "\"Vowels\"", table.defaultValue },
        { "osc_a_table", "\"vowels\"", 3.0f },
        { "osc_a_table", "3", 3.0f },
        { "osc_a_table", "2.9", 3.0f },   // the choice parameter snaps to the nearest index
        { "osc_a_table", "-5", 0.0f },
        { "osc_a_table", "99", 5.0f },
        { "osc_a_table", "true", 1.0f },
        { "osc_a_table", "[3]", 0.0f },
        { "flt_cutoff", "\"440\"", 440.0f },
        { "flt_cutoff", "\"440 Hz\"", 440.0f },
        { "flt_cutoff", "\"nan\"", cutoff.defaultValue },
        { "flt_cutoff", "\"inf\"", cutoff.defaultValue },
        { "flt_cutoff", "1e999", cutoff.defaultValue },
        { "flt_cutoff", "-1e999", cutoff.defaultValue },
        { "flt_cutoff", "1e300", cutoff.max },
        { "flt_cutoff", "-3", cutoff.min },
        { "flt_cutoff", "null", cutoff.defaultValue },
        { "osc_a_oct", "2.7", 3.0f },
        { "osc_a_on", "0.2", 0.0f },
        { "osc_a_on", "0.7", 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + c.json);
        const auto& s = spec (c.id);
        // The master value follows the one under test, which shows that an unusable value does not
        // stop the parameters after it from loading.
        ASSERT_TRUE (processor->loadStateJson (juce::String ("{\"format\": \"tonvale-preset\", \"params\": {\"") + c.id + "\": " + c.json
                                               + ", \"master\": 0.25}}"));
        EXPECT_NEAR (valueOf (*processor, c.id), c.expected, 1e-6f * (s.max - s.min));
        EXPECT_NEAR (valueOf (*processor, "master"), 0.25f, 1e-6f);
    }
}
