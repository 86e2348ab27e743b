/*
 * Turns a juce::var tree into JSON text by recursion, appending to one growing string. The value's
 * type picks its form; arrays and objects call back into write with depth + 1, while beginItem and
 * endContainer put the separators, breaks and indentation around those calls. Both layouts run
 * through the same code and differ only in the multi flag and the line break. The collected UTF-8
 * bytes become a juce::String once, at the end.
 */
#include "processor/state/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace
{
    class Writer
    {
    public:
        Writer (bool multiLine, const char* lineBreakToUse) : multi (multiLine), lineBreak (lineBreakToUse) {}

        // depth is the number of containers around v, 0 at the root, and affects indentation
        // alone. A value that none of the tests match, such as binary data, ends as null.
        void write (const juce::var& v, int depth)
        {
            if (v.isString())
                writeString (v.toString());
            else if (v.isBool())
                out += (bool) v ? "true" : "false";
            else if (v.isInt() || v.isInt64())
                out += std::to_string ((juce::int64) v);
            else if (v.isDouble())
                writeDouble ((double) v);
            else if (const auto* array = v.getArray())
                writeArray (*array, depth);
            else if (auto* object = v.getDynamicObject())
                writeObject (object->getProperties(), depth);
            else
                out += "null";
        }

        std::string out;

    private:
        void writeDouble (double d)
        {
            if (! std::isfinite (d))
            {
                out += "null";
                return;
            }

            // At most 15 decimals and about 16 significant digits: enough for any float value,
            // without the binary noise that more digits of a double would show.
            const double magnitude = std::abs (d);
            // Counts the digits before the point: 250.5 has a log10 of about 2.4, which gives 3
            // and leaves 13 decimals. Below 1 the count is fixed at 1, since the logarithm would
            // be negative, or minus infinity for 0.
            const int integerDigits = magnitude < 1.0 ? 1 : (int) std::floor (std::log10 (magnitude)) + 1;
            const int decimals = std::clamp (16 - integerDigits, 0, 15);

            // Fixed notation covers every finite double: at most 309 integer digits, the point
            // and the decimals.
            char buffer[352];
            const auto result = std::to_chars (buffer, buffer + sizeof (buffer), d, std::chars_format::fixed, decimals);
            std::string text (buffer, result.ptr);

            // With no decimals to_chars writes no point, so 1e16 needs the suffix to stay a
            // double: 10000000000000000.0. Stripping zeros here would eat into the integer part.
            if (decimals == 0)
            {
                text += ".0";
            }
            else
            {
                // The point is in the text, so the search stops there at the latest: 2.000 keeps
                // one zero and becomes 2.0, while 0.2500 is cut after the 5.
                const auto lastKept = text.find_last_not_of ('0');
                text.erase (text[lastKept] == '.' ? lastKept + 2 : lastKept + 1);
            }

            out += text;
        }

        void writeString (const juce::String& s)
        {
            out += '"';

            for (const char* p = s.toRawUTF8(); *p != 0; ++p)
            {
                // As unsigned, the bytes of a multi-byte character are 128 or more and reach the
                // output unchanged; a signed char would make them negative and send them into the
                // c < 32 branch.
                const auto c = (unsigned char) *p;

                switch (c)
                {
                    case '"':  out += "\\\""; break;
                    case '\\': out += "\\\\"; break;
                    case '\b': out += "\\b"; break;
                    case '\t': out += "\\t"; break;
                    case '\n': out += "\\n"; break;
                    case '\f': out += "\\f"; break;
                    case '\r': out += "\\r"; break;

                    default:
                        if (c < 32)
                        {
                            static constexpr char hex[] = "0123456789abcdef";
                            out += "\\u00";
                            // The high four bits, then the low four: 27 gives 1 and b.
                            out += hex[c >> 4];
                            out += hex[c & 15];
                        }
                        else
                        {
                            out += (char) c;
                        }
                }
            }

            out += '"';
        }

        void writeArray (const juce::Array<juce::var>& array, int depth)
        {
            if (array.isEmpty())
            {
                out += "[]";
                return;
            }

            out += '[';

            for (int i = 0; i < array.size(); ++i)
            {
                beginItem (i, depth + 1);
                write (array.getReference (i), depth + 1);
            }

            endContainer (depth, ']');
        }

        void writeObject (const juce::NamedValueSet& members, int depth)
        {
            if (members.isEmpty())
            {
                out += "{}";
                return;
            }

            out += '{';

            for (int i = 0; i < members.size(); ++i)
            {
                beginItem (i, depth + 1);
                // Keys get the same escaping as string values, so a quotation mark in a name
                // cannot end it early.
                writeString (members.getName (i).toString());
                out += ": ";
                write (members.getValueAt (i), depth + 1);
            }

            endContainer (depth, '}');
        }

        // The comma goes before each item except the first, so none is left in front of the
        // closing bracket.
        void beginItem (int index, int depth)
        {
            if (index > 0)
                out += multi ? "," : ", ";

            if (multi)
                newLine (depth);
        }

        // depth is the container's own, one less than its items', which lines the bracket up with
        // the line that opened it.
        void endContainer (int depth, char bracket)
        {
            if (multi)
                newLine (depth);

            out += bracket;
        }

        void newLine (int depth)
        {
            out += lineBreak;
            out.append ((size_t) depth * 2, ' ');
        }

        const bool multi;
        // Only the pointer is held, so the text must outlive the Writer.
        const char* const lineBreak;
    };

    juce::String writeJson (const juce::var& value, bool multiLine, const char* lineBreak)
    {
        Writer writer (multiLine, lineBreak);
        writer.write (value, 0);
        return juce::String::fromUTF8 (writer.out.data(), (int) writer.out.size());
    }
}

juce::String JsonWriter::toOneLine (const juce::var& value)
{
    return writeJson (value, false, "");
}

juce::String JsonWriter::toMultiLine (const juce::var& value, const char* lineBreak)
{
    return writeJson (value, true, lineBreak);
}
