/*
 * Feeds SettingsXmlCheck::isSafe with whole documents and compares its answer with the one
 * expected. The table pairs each limit, for nesting, elements and references, with a document
 * exactly at it and one just past it, and sets markup inside quotes or comments against the same
 * markup where it counts. Two inputs that need exact bytes are passed separately at the end.
 */
#include "processor/state/SettingsXmlCheck.h"

#include <gtest/gtest.h>

namespace
{
    bool isSafe (const juce::String& text)
    {
        // Passes the UTF-8 bytes and their count, without the terminating zero.
        return SettingsXmlCheck::isSafe ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
    }

    juce::String nested (int depth)
    {
        // nested (2) gives <a><a></a></a>, so depth counts the outermost element too.
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    }

    /** A document of numElements elements in all: the outer one and values beside each other. */
    juce::String ofElements (int numElements)
    {
        // The outer element is one of the number: ofElements (3) has PROPERTIES and two values.
        return "<PROPERTIES>" + juce::String::repeatedString ("<VALUE name=\"a\" val=\"1\"/>", numElements - 1) + "</PROPERTIES>";
    }
}

TEST (SettingsXmlCheck, TakesWhatTheFrameworkWritesAndRefusesWhatItsReaderCannotSurvive)
{
    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";

    struct Case { const char* what; juce::String text; bool safe; };
    // Both named references, &amp; in an attribute and &lt; in text, count towards the same kind
    // of limit. The literal "\x01" "b" is split because a hex escape takes every hex digit after
    // it, and "\x01b" would be a single character.
    const Case cases[] = {
        { "the framework's settings", header + "<PROPERTIES>\n  <VALUE name=\"windowX\" val=\"120\"/>\n  <VALUE name=\"audioSetup\">\n"
                                               "    <DEVICESETUP deviceType=\"JACK\"><MIDIINPUT name=\"a\"/></DEVICESETUP>\n"
                                               "  </VALUE>\n</PROPERTIES>\n", true },
        { "a byte-order mark and white space first", juce::String::fromUTF8 ("\xef\xbb\xbf") + " \n<PROPERTIES/>", true },
        { "'>' and '/>' inside quotes", "<PROPERTIES><VALUE name=\"a>b\" val='c/>'/></PROPERTIES>", true },
        { "a comment holding tags", "<PROPERTIES><!-- <a><a><a> --></PROPERTIES>", true },
        { "nesting at the limit", nested (SettingsXmlCheck::kMaxNesting), true },
        { "nesting past the limit", nested (SettingsXmlCheck::kMaxNesting + 1), false },
        { "elements at the limit", ofElements (SettingsXmlCheck::kMaxElements), true },
        { "elements past the limit", ofElements (SettingsXmlCheck::kMaxElements + 1), false },
        { "references at the limit", "<PROPERTIES a=\"" + juce::String::repeatedString ("&amp;", SettingsXmlCheck::kMaxReferences) + "\"/>", true },
        { "references past the limit", "<PROPERTIES>" + juce::String::repeatedString ("&lt;", SettingsXmlCheck::kMaxReferences + 1) + "</PROPERTIES>", false },
        { "a document type", "<!DOCTYPE PROPERTIES [<!ENTITY a \"b\">]><PROPERTIES/>", false },
        { "character data", "<PROPERTIES><![CDATA[x]]></PROPERTIES>", false },
        { "a quote left open", "<PROPERTIES><VALUE name=\"a/></PROPERTIES>", false },
        { "a comment left open", "<PROPERTIES><!-- </PROPERTIES>", false },
        { "a processing instruction inside, text after it", "<PROPERTIES><a><?p?>x</a></PROPERTIES>", false },
        { "a processing instruction quoted in a damaged tag", "<PROPERTIES><\x01" "b name=\"<?p?>x\"/></PROPERTIES>", false },
        { "a processing instruction quoted in a tag", "<PROPERTIES><VALUE name=\"<?p?>x\"/></PROPERTIES>", false },
        { "an escaped one in a value", "<PROPERTIES><VALUE name=\"&lt;?p?&gt;x\"/></PROPERTIES>", true },
        { "a declaration left open", "<?xml version=\"1.0\"", false },
        { "text first", "PROPERTIES", false },
        { "nothing", "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (isSafe (c.text), c.safe);
    }

    // 0xc3 opens a two-byte UTF-8 sequence, but the '<' after it cannot continue one.
    const char malformed[] = "<PROPERTIES>\xc3</PROPERTIES>";
    EXPECT_FALSE (SettingsXmlCheck::isSafe ({ malformed, sizeof (malformed) - 1 }));
    // A plain array with sizeof keeps the bytes behind the embedded zero; a length found by
    // looking for the terminator would stop after the 12 characters of the opening tag.
    const char zero[] = "<PROPERTIES>\0</PROPERTIES>";
    EXPECT_FALSE (SettingsXmlCheck::isSafe ({ zero, sizeof (zero) - 1 }));
}
