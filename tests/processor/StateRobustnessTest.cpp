/*
 * Feeds damaged, oversized, deeply nested and wrongly typed documents to a processor and checks
 * that it stays usable afterwards. Most tests do not predict exact values; they load a document
 * and let expectSaneState check ranges, finiteness and the effect order. One processor serves all
 * the documents of a test, so each load works on top of the state the one before it left. The
 * Utf8Text test covers the byte decoding on its own, and the last test shows its effect through
 * setStateInformation.
 */
#include "ParameterAccess.h"
#include "ProcessorFixture.h"
#include "StateTestHelpers.h"

#include "processor/state/Utf8Text.h"

#include <cmath>
#include <random>

namespace
{
    /** Everything a load may have touched is finite and within its bounds. */
    void expectSaneState (TonvaleProcessor& p)
    {
        const auto& specs = tvl::paramSpecs();

        for (size_t i = 0; i < specs.size(); ++i)
        {
            const float raw = rawValueAt (p, (int) i);
            const float value = stateTest::plainValue (parameterAt (p, (int) i));
            // The ASSERT macros in this helper return from the helper only, so the calling test
            // carries on with its next document after a failure.
            ASSERT_TRUE (std::isfinite (raw) && std::isfinite (value)) << specs[i].id;
            ASSERT_TRUE (raw >= specs[i].min && raw <= specs[i].max) << specs[i].id << " = " << raw;
        }

        for (const auto& table : p.userTables)
        {
            ASSERT_LE (table.frames.size(), (size_t) tvl::kMaxFrames);

            for (const auto& frame : table.frames)
                for (const float x : frame)
                    ASSERT_TRUE (std::isfinite (x));
        }

        for (const auto& points : p.lfoPoints)
        {
            // Two points are the minimum because a shape needs both a start and an end.
            ASSERT_GE (points.size(), 2u);

            for (const auto& point : points)
                ASSERT_TRUE (std::isfinite (point.x) && std::isfinite (point.y) && std::isfinite (point.curve));
        }

        // Entries that are in range and never repeat, in a list as long as the number of modules,
        // must name every module once.
        std::array<bool, tvl::kNumFxModules> seen {};

        for (const int module : p.fxOrder)
        {
            ASSERT_TRUE (juce::isPositiveAndBelow (module, tvl::kNumFxModules));
            ASSERT_FALSE (seen[(size_t) module]);
            seen[(size_t) module] = true;
        }

        ASSERT_EQ (p.presetInfo().macroNames.size(), 4);
    }

    std::string presetDocument()
    {
        return "{\n \"format\": \"tonvale-preset\",\n \"version\": 1,\n \"name\": \"Acid Line\",\n \"genre\": \"Acid\",\n"
               " \"category\": \"Bass\",\n \"author\": \"Tonvale Factory\",\n \"macros\": [\"Squelch\", \"\", \"\", \"\"],\n"
               " \"params\": {\n  \"flt_cutoff\": 420.0,\n  \"flt_res\": 0.82,\n  \"osc_a_table\": \"pulse\",\n"
               "  \"osc_a_oct\": -2,\n  \"env2_decay\": 0.18,\n  \"mod1_src\": 5,\n  \"mod1_dst\": \"flt_cutoff\",\n"
               "  \"mod1_amt\": 0.6\n }\n}";
    }
}

using StateRobustness = ProcessorFixture;

TEST_F (StateRobustness, FlippedAndTruncatedDocumentsNeverLeaveAnInsaneState)
{
    TonvaleProcessor source;
    source.setUserTable (0, stateTest::noiseTable ("A", 1, 0.8f, 11));
    source.setUserTable (2, stateTest::noiseTable ("C", 2, 0.3f, 12));
    source.setLfoPoints (1, { { 0.0f, 0.2f, 0.0f }, { 0.4f, -0.9f, 0.5f }, { 1.0f, 0.2f, -0.5f } });
    const int order[tvl::kNumFxModules] { 3, 1, 4, 0, 5, 9, 2, 6, 8, 7, 11, 10 };
    source.setFxOrder (order);

    // rfind with position 0 tests for a prefix. setValueNotifyingHost takes the normalised value
    // from 0 to 1, so 0.73 is valid whatever range the parameter has.
    for (const auto& spec : tvl::paramSpecs())
        if (spec.id.rfind ("mod", 0) == 0 || spec.id.rfind ("flt", 0) == 0)
            source.apvts.getParameter (spec.id)->setValueNotifyingHost (0.73f);

    const std::string documents[] { source.stateAsJson().toStdString(), presetDocument() };
    // The fixed seed makes a failing round repeatable. The generator's output is the same
    // everywhere, but the standard leaves the algorithm of uniform_int_distribution open, so
    // positions can differ between standard libraries.
    std::mt19937 rng (20240611);

    for (const auto& valid : documents)
    {
        for (int round = 0; round < 300; ++round)
        {
            // Each round damages a new copy of the valid text, so damage does not pile up and most
            // of the document stays intact enough to reach the deeper parts of the reader.
            std::string text = valid;
            std::uniform_int_distribution<size_t> position (0, text.size() - 1);

            if (round % 4 == 3)
            {
                // Every fourth round cuts the text instead. The new length lies between 0 and size
                // - 1, so at least one byte is lost.
                text.resize (position (rng));
            }
            else
            {
                const int flips = 1 + (int) (rng() % 8);

                for (int f = 0; f < flips; ++f)
                    text[position (rng)] = (char) (rng() & 0xff);
            }

            SCOPED_TRACE (round);
            // A damaged byte can still leave a valid document, for example inside a name, so the
            // test does not ask whether the load succeeded, only what state it leaves.
            processor->setStateInformation (text.data(), (int) text.size());
            expectSaneState (*processor);
        }
    }
}

TEST_F (StateRobustness, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // The deep documents here also leave their brackets unclosed, so they could not parse in any
    // case. What matters is that the load returns false instead of running out of stack.
    const std::string deepArray (1000000, '[');
    EXPECT_FALSE (processor->loadStateJson (juce::String ("{\"format\": \"tonvale-state\", \"x\": ") + deepArray.c_str() + "}"));

    std::string deepObjects;

    for (int i = 0; i < 200000; ++i)
        deepObjects += "{\"a\":";

    EXPECT_FALSE (processor->loadStateJson ("{\"format\": \"tonvale-preset\", \"extra\": " + juce::String (deepObjects) + "1"));

    // Brackets inside strings are text, not nesting; a closing bracket in a string must not hide
    // real nesting either.
    const juce::String inStrings = "{\"format\": \"tonvale-preset\", \"name\": \"" + juce::String (std::string (5000, '[')) + "\", "
                                   "\"genre\": '" + juce::String (std::string (5000, '{')) + "'}";
    // The genre is in single quotes, which JUCE's parser accepts, so a nesting check has to
    // recognise both kinds of quote. Otherwise its 5000 braces would count as depth.
    EXPECT_TRUE (processor->loadStateJson (inStrings));
    EXPECT_EQ (processor->presetInfo().genre.length(), 5000);

    // The name contains an escaped quote with four more closing brackets after it. A scan that
    // ended the string at that quote, or subtracted the brackets inside it, would get the depth
    // wrong.
    const juce::String hidden = "{\"format\": \"tonvale-preset\", \"name\": \"]]]]]]]]\\\"]]]]\", \"x\": " + juce::String (deepArray.substr (0, 100000)) + "}";
    EXPECT_FALSE (processor->loadStateJson (hidden));

    // Moderate nesting in a member nobody reads does not cost the document.
    std::string moderate;

    for (int i = 0; i < 40; ++i)
        moderate += "[";

    moderate += std::string (40, ']');
    EXPECT_TRUE (processor->loadStateJson ("{\"format\": \"tonvale-preset\", \"name\": \"Kept\", \"future\": " + juce::String (moderate) + "}"));
    EXPECT_EQ (processor->presetInfo().name, "Kept");
    expectSaneState (*processor);
}

TEST_F (StateRobustness, HugeNumbersAndWrongTypesEverywhereFallBackToDefaults)
{
    juce::String params;

    for (const auto& spec : tvl::paramSpecs())
    {
        const char* values[] { "1e999", "-1e999", "1e308", "-1e308", "123456789012345678901234567890", "\"nan\"", "\"-inf\"",
                               "[1e999]", "{}", "true", "null", "\"\"" };
        // The length of the text so far picks the value, which spreads the types over the
        // parameters without randomness. If the text were just "master": with its quotes and a
        // trailing space, 10 characters, it would pick entry 10, null. The 12 has to match the
        // size of values.
        params << (params.isEmpty() ? "" : ", ") << "\"" << spec.id << "\": " << values[params.length() % 12];
    }

    // These documents are well formed and carry a known format, so they must load even though the
    // members inside have the wrong type or impossible numbers.
    const juce::String documents[] {
        "{\"format\": \"tonvale-state\", \"params\": {" + params + "}, \"extra\": {\"tables\": {\"a\": {\"frames\": 1e999, \"scale\": 1e999, "
        "\"data\": 5}, \"b\": {\"frames\": 123456789012345678901234567890, \"scale\": -1e308, \"data\": \"AAAA\"}, \"c\": []}, "
        "\"lfoShapes\": {\"lfo1\": [[1e999, 1e999, 1e999], [1e308, -1e308, 1e38]], \"lfo2\": 7}, \"fxOrder\": {}}, \"preset\": []}",
        "{\"format\": \"tonvale-state\", \"params\": [], \"extra\": \"none\", \"preset\": 3}",
        "{\"format\": \"tonvale-preset\", \"params\": 1e999, \"extra\": [], \"macros\": {}}",
    };

    for (const auto& doc : documents)
    {
        SCOPED_TRACE (doc.substring (0, 80));
        EXPECT_TRUE (processor->loadStateJson (doc));
        expectSaneState (*processor);
    }
}

TEST_F (StateRobustness, OversizedDocumentsLoadOrAreRefusedWhole)
{
    // The text is valid JSON at any count, so the refusal expected at a million is due to bulk and
    // not syntax. That document is about 25 MB, some three times the table document, which does
    // load.
    const auto members = [] (int count)
    {
        std::string doc = "{\"format\": \"tonvale-state\", \"params\": {\"master\": 0.4";

        for (int i = 0; i < count; ++i)
            doc += ", \"unknown" + std::to_string (i) + "\": " + std::to_string (i);

        return doc + "}}";
    };

    std::string manyPoints = "{\"format\": \"tonvale-state\", \"extra\": {\"lfoShapes\": {\"lfo1\": [";

    for (int i = 0; i < 100000; ++i)
        manyPoints += (i > 0 ? ", [" : "[") + std::to_string ((double) i / 100000.0) + ", 0.5, 0]";

    manyPoints += "]}}}";

    std::string longOrder = "{\"format\": \"tonvale-state\", \"extra\": {\"fxOrder\": [";

    for (int i = 0; i < 500000; ++i)
        longOrder += "\"nothing\", ";

    longOrder += "\"eq\"]}}";

    const std::string hugeTable = "{\"format\": \"tonvale-state\", \"extra\": {\"tables\": {\"a\": {\"frames\": 1000000, \"data\": \""
                                + std::string (8000000, 'A') + "\"}}}}";

    struct Case { const char* name; std::string doc; bool loads; };
    const Case cases[] {
        { "1000 unknown parameters", members (1000), true },
        { "a million unknown parameters", members (1000000), false },
        { "100000 points", manyPoints, true },
        { "500000 order entries", longOrder, true },
        { "8 MB of table data", hugeTable, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (processor->loadStateJson (juce::String (c.doc)), c.loads);
        expectSaneState (*processor);
    }

    // These checks depend on the table document being the last case. Its 8000000 characters decode
    // to 6000000 bytes, or 1464 whole frames, which are cut to kMaxFrames. It names no effect
    // order, so "eq" from the case before must no longer be first.
    EXPECT_EQ (processor->userTables[0].frames.size(), (size_t) tvl::kMaxFrames);
    EXPECT_EQ (processor->fxOrder[0], (int) tvl::FxModule::distortion);
}

TEST (Utf8Text, MalformedBytesBecomeReplacementCharactersAndAZeroEndsTheText)
{
    struct Case { const char* name; std::string bytes; std::string expected; };
    // These three bytes are U+FFFD, the replacement character, in UTF-8. Each malformed byte gets
    // its own, so a surrogate encoded in three bytes yields three.
    const std::string bad = "\xef\xbf\xbd";
    // A hex escape absorbs all hex digits after it, so a letter from a to f directly behind one
    // would alter the byte. The last case passes its length because the literal contains a zero.
    const Case cases[] {
        { "valid text passes", "Caf\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\xb9", "Caf\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\xb9" },
        { "stray continuation", "a\x80z", "a" + bad + "z" },
        { "invalid lead", "a\xff\xfe", "a" + bad + bad },
        { "overlong", "\xc0\xaf", bad + bad },
        { "surrogate", "\xed\xa0\x80", bad + bad + bad },
        { "past U+10FFFF", "\xf4\x90\x80\x80", bad + bad + bad + bad },
        { "lead cut off at the end", "ok\xf0\x9f", "ok" + bad + bad },
        { "lead before a zero", std::string ("x\xe2\0\x80\x80", 5), "x" + bad },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto text = textFromUtf8Bytes (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (std::string (text.toRawUTF8()), c.expected);
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));
    }
}

TEST_F (StateRobustness, StateWithMalformedUtf8StillLoadsItsValues)
{
    const std::string doc = "{\"format\": \"tonvale-state\", \"params\": {\"master\": 0.3}, \"preset\": {\"name\": \"Bad \xc0\xff\xf0\"}}";
    processor->setStateInformation (doc.data(), (int) doc.size());

    // The last bad byte, f0, announces a four-byte sequence but is followed by the closing quote.
    // Only the lead may be replaced; if the quote were swallowed too, the string would never end
    // and the document would not parse.
    EXPECT_EQ (std::string (processor->presetInfo().name.toRawUTF8()), "Bad \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_NEAR (stateTest::plainValue (parameterAt (*processor, tvl::findParam ("master"))), 0.3f, 1e-6f);
}
