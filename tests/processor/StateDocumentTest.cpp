/*
 * Pins down the JSON that states and presets are saved as, from the text layout up to whole
 * documents. JsonWriter is compared with literal text. The StateDocument parts, which are
 * parameters, tables and presets, are built from chosen values and looked at as juce::var trees.
 * The processor tests change a live processor, take stateAsJson and parse it back. Member order is
 * checked throughout, so adding or moving a member of the format shows up here.
 */
#include "ParameterAccess.h"
#include "ProcessorFixture.h"
#include "StateTestHelpers.h"

#include "processor/state/JsonWriter.h"
#include "processor/state/StateDocument.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // A text that does not parse fails the test but does not end it; the lookups that follow then
    // work on an empty value.
    juce::var parse (const juce::String& text)
    {
        juce::var result;
        EXPECT_TRUE (juce::JSON::parse (text, result).wasOk()) << text;
        return result;
    }

    // One value for each spec in the order of paramSpecs, so an index from findParam picks the
    // matching entry.
    std::vector<float> defaultValues()
    {
        std::vector<float> values;

        for (const auto& spec : tvl::paramSpecs())
            values.push_back (spec.defaultValue);

        return values;
    }

    // Undoes the Base64 and joins each pair of bytes low byte first, whatever the byte order of
    // the machine. The bytes 0x01 0x80 give 0x8001, which is 32769 unsigned and -32767 once cast
    // to int16.
    std::vector<juce::int16> decodeSamples (const juce::var& table)
    {
        juce::MemoryOutputStream bytes;
        // This is standard Base64 with padding, not the size-and-dot form that MemoryBlock writes.
        EXPECT_TRUE (juce::Base64::convertFromBase64 (bytes, table["data"].toString()));
        std::vector<juce::int16> samples (bytes.getDataSize() / 2);
        const auto* b = static_cast<const juce::uint8*> (bytes.getData());

        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = (juce::int16) (juce::uint16) (b[2 * i] | (b[2 * i + 1] << 8));

        return samples;
    }

    /** The numbers of a point array in order, each point's three in a row. */
    std::vector<float> pointsOf (const juce::var& array)
    {
        std::vector<float> numbers;

        // The value and each of its points must be arrays, since getArray gives null for anything
        // else.
        for (const auto& point : *array.getArray())
        {
            EXPECT_EQ (point.size(), 3);

            for (const auto& number : *point.getArray())
                numbers.push_back ((float) (double) number);
        }

        return numbers;
    }

    // Builds an object from a list of members and keeps their order, which the layout tests
    // compare. An empty list gives an object without members.
    juce::var object (std::initializer_list<std::pair<const char*, juce::var>> members)
    {
        auto* o = new juce::DynamicObject();

        for (const auto& [key, value] : members)
            o->setProperty (key, value);

        // The var takes a counted reference to the new object and so frees it with its last copy.
        return juce::var (o);
    }
}

TEST (JsonWriter, WritesBothLayoutsWithOurEscapingAndNumbers)
{
    // Holds a sample of each kind the writer has to tell apart: text to escape, integers, doubles,
    // values JSON has no number for, empty containers and an array within an array.
    const auto doc = object ({ { "format", "tonvale-preset" },
                               { "version", 2 },
                               { "name", juce::String::fromUTF8 ("Q\"\\\t\x01\x1f Caf\xc3\xa9 /") },
                               { "macros", juce::Array<juce::var> { "a", "" } },
                               { "nums", juce::Array<juce::var> { 2.0, 0.1, (double) 0.1f, -3.5e-7, 1e-20, 1e20, -0.0, 12345.678, 123456789012345678.0,
                                                                  std::numeric_limits<double>::quiet_NaN(),
                                                                  std::numeric_limits<double>::infinity(),
                                                                  (juce::int64) 5000000000, true, juce::var() } },
                               { "empty", object ({}) },
                               { "none", juce::Array<juce::var>() },
                               { "nested", object ({ { "k", juce::Array<juce::var> { juce::var (juce::Array<juce::var> { 1, 2 }) } } }) } });

    const juce::String expectedName = juce::String::fromUTF8 ("\"Q\\\"\\\\\\t\\u0001\\u001f Caf\xc3\xa9 /\"");
    // Doubles are written without an exponent and with at least one decimal, so 2.0 stays apart
    // from the integer 2. At 1e-20 nothing is left but 0.0, while -0.0 keeps its sign. NaN,
    // infinity and a void value become null, and 5000000000 shows that integers beyond 32 bits
    // survive.
    const juce::String nums = "2.0, 0.1, 0.100000001490116, -0.00000035, 0.0, 100000000000000000000.0, -0.0, 12345.678, 123456789012345680.0, null, null, 5000000000, true, null";

    EXPECT_EQ (JsonWriter::toOneLine (doc),
               "{\"format\": \"tonvale-preset\", \"version\": 2, \"name\": " + expectedName + ", \"macros\": [\"a\", \"\"], "
               "\"nums\": [" + nums + "], \"empty\": {}, \"none\": [], \"nested\": {\"k\": [[1, 2]]}}");

    // Lines end in CR LF and are indented by two spaces a level, empty containers stay closed on
    // one line, and nothing follows the last brace. Replacing ", " in nums is sound because no
    // number contains it.
    EXPECT_EQ (JsonWriter::toMultiLine (doc),
               "{\r\n"
               "  \"format\": \"tonvale-preset\",\r\n"
               "  \"version\": 2,\r\n"
               "  \"name\": " + expectedName + ",\r\n"
               "  \"macros\": [\r\n"
               "    \"a\",\r\n"
               "    \"\"\r\n"
               "  ],\r\n"
               "  \"nums\": [\r\n    " + nums.replace (", ", ",\r\n    ") + "\r\n  ],\r\n"
               "  \"empty\": {},\r\n"
               "  \"none\": [],\r\n"
               "  \"nested\": {\r\n"
               "    \"k\": [\r\n"
               "      [\r\n"
               "        1,\r\n"
               "        2\r\n"
               "      ]\r\n"
               "    ]\r\n"
               "  }\r\n"
               "}");
}

using StateDocumentWriter = ProcessorFixture;

TEST_F (StateDocumentWriter, FreshProcessorWritesEmptySectionsModuleOrderAndInitHeader)
{
    const auto text = processor->stateAsJson();
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // No parameter has moved from its default, so the section is written but empty.
    EXPECT_TRUE (text.startsWith ("{\"format\": \"tonvale-state\", \"version\": 2, \"params\": {}, "));

    const auto doc = parse (text);
    // The sections are present even when there is nothing to put in them, and in this order.
    EXPECT_EQ (stateTest::memberNames (doc), juce::StringArray ("format", "version", "params", "extra", "preset"));
    EXPECT_EQ (stateTest::memberNames (doc["extra"]), juce::StringArray ("tables", "lfoShapes", "fxOrder"));
    EXPECT_TRUE (stateTest::memberNames (doc["extra"]["tables"]).isEmpty());
    EXPECT_TRUE (stateTest::memberNames (doc["extra"]["lfoShapes"]).isEmpty());
    // The effects go by name, and the whole order is written even though it was not changed.
    EXPECT_EQ (juce::JSON::toString (doc["extra"]["fxOrder"], true),
               "[\"distortion\", \"fracture\", \"chorus\", \"flanger\", \"phaser\", \"hyper\", \"freqshift\", "
               "\"resonator\", \"delay\", \"reverb\", \"eq\", \"compressor\"]");

    const auto& preset = doc["preset"];
    EXPECT_EQ (stateTest::memberNames (preset), juce::StringArray ("name", "genre", "category", "macros"));
    EXPECT_EQ (preset["name"].toString(), "Init");
    EXPECT_EQ (preset["genre"].toString(), "");
    EXPECT_EQ (preset["category"].toString(), "");
    // Four macro names are written, even if all are empty, so a name's place tells which macro it
    // belongs to.
    EXPECT_EQ (juce::JSON::toString (preset["macros"], true), "[\"\", \"\", \"\", \"\"]");
}

TEST (StateDocument, ParamSectionSkipsValuesWithinToleranceAndNamesChoices)
{
    const auto& specs = tvl::paramSpecs();
    // A negative index means an unknown name. The ASSERTs stop the test before such an index is
    // cast to size_t and used on the specs.
    const int cutoff = tvl::findParam ("flt_cutoff");
    const int routing = tvl::findParam ("flt_routing");
    const int table = tvl::findParam ("osc_a_table");
    ASSERT_GE (cutoff, 0);
    ASSERT_GE (routing, 0);
    ASSERT_GE (table, 0);
    const auto& cutoffSpec = specs[(size_t) cutoff];
    const float range = cutoffSpec.max - cutoffSpec.min;

    struct Case { const char* name; int index; float value; juce::var expected; };
    // A void expectation means the parameter must be left out. The two cutoff cases enclose the
    // tolerance: 0.000005 of the range counts as the default, 0.00002 does not. Choices are saved
    // by identifier and not by number, and 99 is clamped to the last one.
    const Case cases[] {
        { "float 0.000005 of the range away", cutoff, cutoffSpec.defaultValue + 0.000005f * range, {} },
        { "float 0.00002 of the range away", cutoff, cutoffSpec.defaultValue - 0.00002f * range,
          (double) (cutoffSpec.defaultValue - 0.00002f * range) },
        { "choice 3 by identifier", table, 3.0f, juce::String (specs[(size_t) table].choices[3].id) },
        { "choice past the list clamps to the last", table, 99.0f, juce::String (specs[(size_t) table].choices.back().id) },
        { "choice 1 of the routing", routing, 1.0f, juce::String (specs[(size_t) routing].choices[1].id) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto values = defaultValues();
        // Each case starts from fresh defaults, so this is the one value that can differ.
        values[(size_t) c.index] = c.value;

        const auto section = StateDocument::paramSection (values);
        const auto members = stateTest::memberNames (section);

        if (c.expected.isVoid())
        {
            EXPECT_TRUE (members.isEmpty());
        }
        else
        {
            // Exactly one name: the changed parameter is written and no other comes with it.
            EXPECT_EQ (members, juce::StringArray (juce::String (specs[(size_t) c.index].id)));
            EXPECT_EQ (section[specs[(size_t) c.index].id.c_str()], c.expected);
        }
    }

    EXPECT_TRUE (stateTest::memberNames (StateDocument::paramSection (defaultValues())).isEmpty());
}

TEST (StateDocument, SamplesQuantiseWithHalvesAwayFromZeroAndNeverToMinus32768)
{
    struct Case { float sample, scale; int expected; };
    // A sample is divided by the scale and multiplied by 32767. For -0.25 at scale 0.5 that is
    // -16383.5, which becomes -16384; adding a half and rounding down would give -16383. A sample
    // of -1.0 at scale 0.5 would reach -65534 and is clamped to -32767, and NaN becomes 0.
    const Case cases[] {
        { 0.25f, 0.5f, 16384 },   // 16383.5 exactly
        { -0.25f, 0.5f, -16384 },
        { -0.5f, 0.5f, -32767 },
        { 0.5f, 0.5f, 32767 },
        { -1.0f, 0.5f, -32767 },
        { 2.0f, 0.5f, 32767 },
        { 0.0f, 0.000001f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sample);
        EXPECT_EQ (StateDocument::quantiseSample (c.sample, c.scale), c.expected);
    }
}

TEST (StateDocument, TableObjectCarriesNameScaleAndPaddedLittleEndianBase64)
{
    struct Case { int frames; size_t dataLength; const char* ending; };
    // A frame takes 2048 samples of 2 bytes, 4096 in all. One frame leaves 1 byte after groups of
    // three, so 1366 groups of 4 characters make 5464, ending in "==". Two frames leave 2 bytes
    // and end in "=". Three frames, 12288 bytes, divide evenly and need no padding.
    const Case cases[] { { 1, 5464, "==" }, { 2, 10924, "=" }, { 3, 16384, "" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frames);
        tvl::WavetableData table;
        table.name = "Steps";
        table.frames.assign ((size_t) c.frames, std::vector<float> ((size_t) tvl::kFrameSize, 0.1f));
        // The negative peak of -0.5 is enough to make the scale 0.5, as the peak is taken by
        // magnitude.
        table.frames[0][0] = -0.5f;
        table.frames[0][1] = 0.25f;
        // The very last sample, so a table cut short or with its frames mixed up is noticed. With
        // one frame, back() is the frame already changed above.
        table.frames.back()[2047] = 0.5f;

        const auto object = StateDocument::tableObject (table);
        EXPECT_EQ (stateTest::memberNames (object), juce::StringArray ("name", "frames", "scale", "data"));
        EXPECT_EQ (object["name"].toString(), "Steps");
        EXPECT_TRUE (object["frames"].isInt());
        EXPECT_EQ ((int) object["frames"], c.frames);
        EXPECT_EQ ((double) object["scale"], 0.5);

        const auto data = object["data"].toString();
        EXPECT_EQ ((size_t) data.length(), c.dataLength);
        EXPECT_TRUE (data.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="));
        // Once the expected ending is removed no further '=' may remain, so the padding is exact
        // and not merely long enough.
        EXPECT_TRUE (data.endsWith (c.ending) && ! data.dropLastCharacters ((int) strlen (c.ending)).endsWith ("="));

        const auto samples = decodeSamples (object);
        // Must hold before the samples are read by index.
        ASSERT_EQ (samples.size(), (size_t) c.frames * tvl::kFrameSize);
        EXPECT_EQ (samples[0], -32767);
        EXPECT_EQ (samples[1], 16384);
        EXPECT_EQ (samples[2], 6553);   // 0.1 / 0.5 * 32767 = 6553.4
        EXPECT_EQ (samples.back(), 32767);
    }

    tvl::WavetableData silent;
    silent.frames.assign (1, std::vector<float> ((size_t) tvl::kFrameSize, 0.0f));
    const auto object = StateDocument::tableObject (silent);
    // A silent table has a peak of 0, yet its scale is 0.000001, so dividing by the scale stays
    // defined. The expected value is the float widened to double, which differs slightly from the
    // double 0.000001.
    EXPECT_EQ ((double) object["scale"], (double) 0.000001f);

    // ASSERT ends the test at the first wrong sample rather than reporting one failure for each of
    // the 2048.
    for (const auto q : decodeSamples (object))
        ASSERT_EQ (q, 0);
}

TEST_F (StateDocumentWriter, ExtraSectionHoldsTablesChangedShapesAndRackOrder)
{
    // Slot numbers start at 0, so slot 1 is saved under "b".
    processor->setUserTable (1, stateTest::noiseTable ("B table", 2, 0.7f, 5));

    // A copy of the shape LFO index 2 already has, with one curve changed. A single differing
    // number is enough for the shape to be written.
    auto shape = processor->lfoPoints[2];
    shape[1].curve = 0.1f;
    processor->setLfoPoints (2, shape);
    processor->setLfoPoints (7, { { 0.0f, 0.5f, 0.0f }, { 1.0f, -0.25f, -0.75f } });

    // The exact reverse of the order a fresh processor writes, so each module has to change its
    // place.
    const int order[tvl::kNumFxModules] { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    processor->setFxOrder (order);

    ProcessorTestAccess::setPresetInfo (*processor, { "Bells", "Ambient", "Bell", juce::StringArray ("Shine", "", "Space", "") });

    const auto doc = parse (processor->stateAsJson());
    const auto& extra = doc["extra"];

    EXPECT_EQ (stateTest::memberNames (extra["tables"]), juce::StringArray ("b"));
    EXPECT_EQ (extra["tables"]["b"]["name"].toString(), "B table");
    EXPECT_EQ ((int) extra["tables"]["b"]["frames"], 2);
    EXPECT_EQ ((double) extra["tables"]["b"]["scale"], (double) 0.7f);

    // Indexes 2 and 7 appear as lfo3 and lfo8, counted from 1. The other LFOs still have their
    // default shapes and are left out.
    EXPECT_EQ (stateTest::memberNames (extra["lfoShapes"]), juce::StringArray ("lfo3", "lfo8"));
    // Three points of x, y and curve each; the 0.1 in the middle is the one number that was
    // changed.
    EXPECT_EQ (pointsOf (extra["lfoShapes"]["lfo3"]), (std::vector<float> { 0.0f, -1.0f, 0.0f, 0.5f, 1.0f, 0.1f, 1.0f, -1.0f, 0.0f }));
    EXPECT_EQ (pointsOf (extra["lfoShapes"]["lfo8"]), (std::vector<float> { 0.0f, 0.5f, 0.0f, 1.0f, -0.25f, -0.75f }));

    EXPECT_EQ (juce::JSON::toString (extra["fxOrder"], true),
               "[\"compressor\", \"eq\", \"reverb\", \"delay\", \"resonator\", \"freqshift\", \"hyper\", \"phaser\", "
               "\"flanger\", \"chorus\", \"fracture\", \"distortion\"]");

    EXPECT_EQ (doc["preset"]["name"].toString(), "Bells");
    EXPECT_EQ (doc["preset"]["genre"].toString(), "Ambient");
    EXPECT_EQ (doc["preset"]["category"].toString(), "Bell");
    EXPECT_EQ (juce::JSON::toString (doc["preset"]["macros"], true), "[\"Shine\", \"\", \"Space\", \"\"]");
}

TEST_F (StateDocumentWriter, WritesTheValueThatWasSetNotTheTreesRoundTrip)
{
    const auto& specs = tvl::paramSpecs();
    const int decay = tvl::findParam ("env1_decay");
    ASSERT_GE (decay, 0);

    auto* parameter = &parameterAt (*processor, decay);
    // setValueNotifyingHost takes 0 to 1, so half the default is converted first.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (specs[(size_t) decay].defaultValue * 0.5f));

    const auto doc = parse (processor->stateAsJson());
    EXPECT_EQ (stateTest::memberNames (doc["params"]), juce::StringArray ("env1_decay"));
    // Compared with what the parameter reports and not with half the default, as going to 0 to 1
    // and back may shift the last bits. The equality is exact on purpose: the text must carry the
    // float without loss.
    EXPECT_EQ ((float) (double) doc["params"]["env1_decay"], stateTest::plainValue (*parameter));
}

TEST (StateDocument, PresetDocumentHasHeaderThenSectionsAndExtraOnlyWhenGiven)
{
    const TonvaleProcessor::PresetInfo header { "Deep One", "Techno", "Bass", juce::StringArray ("Growl", "", "", "Sub") };
    // The sections are taken as given, so small stand-alone objects will do and no processor is
    // needed.
    const auto params = object ({ { "master", 0.7 }, { "osc_a_table", "saw" } });
    const auto extra = object ({ { "tables", object ({}) } });

    const auto saved = StateDocument::presetDocument (header, "User", params, extra);
    // Name, genre, category and macros come from the header, while the author is an argument of
    // its own and sits between them.
    EXPECT_EQ (stateTest::memberNames (saved), juce::StringArray ("format", "version", "name", "genre", "category", "author", "macros", "params", "extra"));
    EXPECT_EQ (saved["format"].toString(), "tonvale-preset");
    // An integer, so it is written as 2; as a double it would come out as 2.0.
    EXPECT_TRUE (saved["version"].isInt());
    EXPECT_EQ ((int) saved["version"], 2);
    EXPECT_EQ (saved["author"].toString(), "User");
    EXPECT_EQ (juce::JSON::toString (saved["macros"], true), "[\"Growl\", \"\", \"\", \"Sub\"]");

    // Without the last argument the member is left out altogether, not written as null or as an
    // empty object.
    const auto generated = StateDocument::presetDocument (header, "Generated", params);
    EXPECT_EQ (stateTest::memberNames (generated), juce::StringArray ("format", "version", "name", "genre", "category", "author", "macros", "params"));

    const auto text = JsonWriter::toMultiLine (generated);
    EXPECT_TRUE (text.startsWith ("{\r\n  \"format\": \"tonvale-preset\",\r\n  \"version\": 2,\r\n  \"name\": \"Deep One\",\r\n"));
    // With no extra section params comes last, so the text must end with its closing brace and
    // that of the document, with no line break after it.
    EXPECT_TRUE (text.endsWith ("  \"params\": {\r\n    \"master\": 0.7,\r\n    \"osc_a_table\": \"saw\"\r\n  }\r\n}"));
}
