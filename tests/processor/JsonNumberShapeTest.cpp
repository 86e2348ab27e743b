/*
 * Feeds awkward JSON numbers and string escapes to the program's parsing and checks the values
 * that come out. Most cases go through StateReader::parseDocument as the single element of an
 * array; a few call preflightJson directly to see a refusal or an unchanged text. The last test
 * loads a whole state document, to show that overlong numbers end up as parameter values within
 * range.
 */
#include "ProcessorFixture.h"

#include "processor/state/JsonPreflight.h"
#include "processor/state/StateReader.h"

#include <cmath>
#include <limits>

namespace
{
    // Used by the direct calls to preflightJson; parseElement goes through parseDocument, which is
    // given no limits here.
    constexpr JsonLimits kLimits { 64, 1024 };

    /** The one element of "[text]" as the program parses it. */
    juce::var parseElement (const juce::String& text)
    {
        const auto parsed = StateReader::parseDocument ("[" + text + "]");
        // The size check catches a number that was split into several elements. A failure comes
        // back as a string, which the number test rejects and the string tests find unequal to
        // their expected text.
        return parsed.isArray() && parsed.size() == 1 ? parsed[0] : juce::var ("refused");
    }
}

TEST (JsonPreflight, NumbersThatWouldOverflowTheParserAreReadAsEqualDoubles)
{
    constexpr double inf = std::numeric_limits<double>::infinity();

    // isDouble pins the type as well as the value, because an integer and an equal double are
    // different results.
    struct Case { const char* text; double expected; bool isDouble; };
    // The border lies between 18 and 19 digits: 922337203685477580 stays an integer, while
    // 9223372036854775807 becomes a double even though it would just fit 64 bits. An exponent's
    // leading zeros do not change its value: 0.0001 with exponent 10004 is still infinite.
    const Case cases[] {
        // Left alone: the parser's own integers and doubles.
        { "922337203685477580", 922337203685477580.0, false },
        { "-42", -42.0, false },
        { "000000000000000000000000007", 7.0, false },
        { "1.5e300", 1.5e300, true },
        { "1e999", inf, true },
        { "0.00000000001234", 1.234e-11, true },
        // 19 or more integer digits overflow the parser's signed 64-bit accumulator.
        { "9223372036854775807", 9223372036854775807.0, true },
        { "9999999999999999999", 9999999999999999999.0, true },
        { "123456789012345678901234567890", 123456789012345678901234567890.0, true },
        { "-123456789012345678901234567890", -123456789012345678901234567890.0, true },
        { "12345678901234567890.25e-5", 123456789012345.67890, true },
        { "100000000000000000000000000000e-28", 10.0, true },
        // Exponents of five or more digits overflow its int exponent.
        { "1e2147483648", inf, true },
        { "-1e99999999999999999999", -inf, true },
        { "1e-99999999999999999999", 0.0, true },
        { "0.0001e000000000000000000000010004", inf, true },
        { "0e123456", 0.0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = parseElement (c.text);
        // Stops before the conversions below, where the text of a refusal would turn into the
        // number 0.
        ASSERT_FALSE (value.isString());
        EXPECT_EQ (value.isDouble(), c.isDouble);

        // Infinity needs plain equality, since the difference of two infinities is NaN and fails
        // any tolerance. For an expected 0 the tolerance is 0 as well, so that match is exact.
        if (std::isinf (c.expected))
            EXPECT_EQ ((double) value, c.expected);
        else
            // 17 significant digits are kept; the parser's own rounding adds one last-place step.
            EXPECT_NEAR ((double) value, c.expected, std::abs (c.expected) * 1.0e-15);
    }
}

TEST (JsonPreflight, MinusWithoutDigitsIsRefusedAndDigitsInStringsAreText)
{
    // The parser would take the character after the minus sign as a digit.
    for (const auto* text : { "-", "- x", "-\xe2\x80\x83" "1", "-.5", "--1", "-a99999999999999" })
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (preflightJson (juce::String::fromUTF8 (text), kLimits).has_value());
    }

    // Spaces and tabs between the sign and its digits are accepted; what counts is that a digit
    // comes next.
    EXPECT_EQ (parseElement ("- \t 12"), juce::var (-12));
    EXPECT_EQ (parseElement ("\"123456789012345678901234567890\""), juce::var ("123456789012345678901234567890"));
    EXPECT_EQ (parseElement ("'-'"), juce::var ("-"));

    // Nothing to mend: the very same text comes back.
    const juce::String clean = "{\"a\": [1, -2.5e3, \"x\\u00e9\"]}";
    // Comparing addresses, not contents, shows that the string still shares its buffer and nothing
    // was rebuilt.
    EXPECT_EQ (preflightJson (clean, kLimits)->getCharPointer().getAddress(), clean.getCharPointer().getAddress());
}

TEST (JsonPreflight, SurrogatePairEscapesBecomeOneCharacterAndLoneHalvesAReplacement)
{
    struct Case { const char* text; const char* expectedUtf8; };
    // The first pair combines as 0x10000 + (0x3c << 10) + 0x3b9 = 0x1f3b9, and the third is the
    // highest code point, 0x10ffff. Halves in the wrong order give two replacements. In the last
    // two cases a doubled backslash is an escaped backslash, so the text after it is no escape and
    // the other half stands alone.
    const Case cases[] {
        { R"("\ud83c\udfb9 keys")", "\xf0\x9f\x8e\xb9 keys" },
        { R"("\uD83D\uDE00")", "\xf0\x9f\x98\x80" },
        { R"('\udbff\udfff')", "\xf4\x8f\xbf\xbf" },
        { R"("\u00e9\u2603")", "\xc3\xa9\xe2\x98\x83" },
        { R"("a\ud83c")", "a\xef\xbf\xbd" },
        { R"("\udfb9\ud83c")", "\xef\xbf\xbd\xef\xbf\xbd" },
        { R"("\ud83c\u0041")", "\xef\xbf\xbd" "A" },
        { R"("\ud83c\\udfb9")", "\xef\xbf\xbd\\udfb9" },
        { R"("\\ud83c\udfb9")", "\\ud83c\xef\xbf\xbd" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = parseElement (c.text);
        EXPECT_EQ (std::string (value.toString().toRawUTF8()), c.expectedUtf8);
        // Two halves encoded separately would not be valid UTF-8, so this catches a pair that was
        // never joined.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (value.toString().toRawUTF8(), (int) value.toString().getNumBytesAsUTF8()));
    }

    // Keys are strings too.
    const auto object = StateReader::parseDocument (R"({"Dub/\ud83c\udfb9": 3})");
    EXPECT_EQ ((int) object[juce::Identifier (juce::String::fromUTF8 ("Dub/\xf0\x9f\x8e\xb9"))], 3);
}

using JsonNumberShape = ProcessorFixture;

TEST_F (JsonNumberShape, DocumentsWithOverlongNumbersStillLoadTheirValues)
{
    const juce::String doc = "{\"format\": \"tonvale-state\", \"params\": {\"master\": 0.25, \"osc_a_oct\": 123456789012345678901234567890, "
                             "\"flt_cutoff\": -99999999999999999999999}, \"extra\": {\"tables\": {\"a\": {\"frames\": 99999999999999999999, "
                             "\"data\": \"\"}}}, \"preset\": {\"name\": \"\\ud83c\\udfb9 Keys\"}}";
    ASSERT_TRUE (processor->loadStateJson (doc));

    const auto value = [this] (const char* id) { return processor->apvts.getRawParameterValue (id)->load(); };
    // The bounds come from the parameter table, so the expectations follow it when a range
    // changes.
    const auto& octave = tvl::paramSpecs()[(size_t) tvl::findParam ("osc_a_oct")];
    const auto& cutoff = tvl::paramSpecs()[(size_t) tvl::findParam ("flt_cutoff")];
    EXPECT_FLOAT_EQ (value ("master"), 0.25f);
    // Exact equality holds because an out-of-range value lands on the bound itself.
    EXPECT_EQ (value ("osc_a_oct"), octave.max);
    EXPECT_EQ (value ("flt_cutoff"), cutoff.min);
    EXPECT_EQ (processor->presetInfo().name, juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9 Keys"));
}
