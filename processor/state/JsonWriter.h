#pragma once

#include <juce_core/juce_core.h>

/**
    Writes a `juce::var` as JSON in the program's own two layouts, independent of the framework
    version's escaping and number rules.

    Strings escape only the quotation mark, the backslash and characters below 32 (\b, \t, \n, \f
    and \r by name, the rest as \u00XX); other characters stand as UTF-8. Integers are written
    without a decimal point; doubles in fixed notation with at most 15 decimal places and about 16
    significant digits, trailing zeros dropped but one kept after the point (2.0); a non-finite
    double, void and undefined as null.
*/
namespace JsonWriter
{
    /** No line breaks; ", " between members and elements, ": " after each key. Any thread. */
    juce::String toOneLine (const juce::var& value);

    /** Every member and element on its own line, indented by 2 blanks per level, lines broken
        by lineBreak (CR LF unless given); empty containers stay {} and []. Any thread. */
    juce::String toMultiLine (const juce::var& value, const char* lineBreak = "\r\n");
}
