#include "processor/state/JsonPreflight.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace
{
    // Below these the parser's arithmetic cannot overflow: 18 digits stay under 2^63, and an
    // exponent of 4 digits plus the few the parser adds stays far inside an int.
    constexpr size_t kMaxIntegerDigits = 18;
    constexpr size_t kMaxExponentDigits = 4;

    // A rewritten number keeps a double's precision; beyond this exponent it is 0 or infinite
    // anyway, which the parser gives for three exponent digits.
    constexpr size_t kKeptDigits = 17;
    constexpr long long kExponentLimit = 999;

    bool isDigit (char c) noexcept            { return c >= '0' && c <= '9'; }
    bool isAsciiBlank (char c) noexcept       { return c == ' ' || (c >= '\t' && c <= '\r'); }
    bool isHighSurrogate (int u) noexcept     { return u >= 0xd800 && u <= 0xdbff; }
    bool isLowSurrogate (int u) noexcept      { return u >= 0xdc00 && u <= 0xdfff; }

    /** The value of the four hex digits at p, or -1 when there are not four before end. */
    int readHex4 (const char* p, const char* end) noexcept
    {
        if (end - p < 4)
            return -1;

        int value = 0;

        for (int i = 0; i < 4; ++i)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) p[i]);

            if (digit < 0)
                return -1;

            value = value * 16 + digit;
        }

        return value;
    }

    /** The "\uXXXX" escape at p (p at the backslash), or -1. */
    int readUnicodeEscape (const char* p, const char* end) noexcept
    {
        return end - p >= 2 && p[0] == '\\' && p[1] == 'u' ? readHex4 (p + 2, end) : -1;
    }

    std::string utf8Of (juce::juce_wchar c)
    {
        char bytes[8] {};
        juce::CharPointer_UTF8 (bytes).write (c);
        return bytes;
    }

    /** A number's pieces, as the parser would read them from its first digit. */
    struct NumberToken
    {
        std::string_view integer, fraction, exponentDigits;
        bool negativeExponent = false;
        const char* end = nullptr;
    };

    NumberToken lexNumber (const char* p, const char* end) noexcept
    {
        const auto digitsFrom = [end] (const char* from)
        {
            auto to = from;

            while (to < end && isDigit (*to))
                ++to;

            return std::string_view (from, (size_t) (to - from));
        };

        NumberToken token;
        token.integer = digitsFrom (p);
        p += token.integer.size();

        if (p < end && *p == '.')
        {
            token.fraction = digitsFrom (++p);
            p += token.fraction.size();
        }

        if (p < end && (*p == 'e' || *p == 'E'))
        {
            auto q = p + 1;

            if (q < end && (*q == '+' || *q == '-'))
                token.negativeExponent = *q++ == '-';

            token.exponentDigits = digitsFrom (q);

            // The parser steps back before an 'e' that has no digits after it.
            if (! token.exponentDigits.empty())
                p = q + token.exponentDigits.size();
        }

        token.end = p;
        return token;
    }

    size_t significantDigits (std::string_view digits) noexcept
    {
        const auto first = digits.find_first_not_of ('0');
        return first == std::string_view::npos ? 0 : digits.size() - first;
    }

    bool overflowsParser (const NumberToken& token) noexcept
    {
        return significantDigits (token.integer) > kMaxIntegerDigits
            || significantDigits (token.exponentDigits) > kMaxExponentDigits;
    }

    /** The token's value as "d.ddde±E", the significant digits cut to kKeptDigits. */
    std::string asSafeDouble (const NumberToken& token)
    {
        long long exponent = 0;

        for (const char c : token.exponentDigits)
            exponent = std::min (exponent * 10 + (c - '0'), 1000000000000LL);

        if (token.negativeExponent)
            exponent = -exponent;

        const std::string all = std::string (token.integer) + std::string (token.fraction);
        const auto leadingZeros = all.find_first_not_of ('0');

        if (leadingZeros == std::string::npos)
            return "0";

        const auto digits = all.substr (leadingZeros, kKeptDigits);
        exponent += (long long) token.integer.size() - (long long) leadingZeros - 1;
        exponent = std::clamp (exponent, -kExponentLimit, kExponentLimit);

        std::string result (1, digits[0]);

        if (digits.size() > 1)
            result.append (1, '.').append (digits, 1);

        return result.append (1, 'e').append (std::to_string (exponent));
    }

    /** Copies the text with its mends; only started when the first mend is needed. */
    class Mender
    {
    public:
        explicit Mender (const char* textStart) : copiedTo (textStart) {}

        void replace (const char* from, const char* to, const std::string& replacement)
        {
            out.append (copiedTo, from);
            out += replacement;
            copiedTo = to;
            mended = true;
        }

        juce::String finish (const juce::String& original, const char* end)
        {
            if (! mended)
                return original;

            out.append (copiedTo, end);
            return juce::String::fromUTF8 (out.data(), (int) out.size());
        }

    private:
        const char* copiedTo;
        std::string out;
        bool mended = false;
    };

    /** Lexes a string from just after its opening quote, as the parser does (a backslash takes
        the next character, a "\u" four hex digits), mending surrogate escapes; returns the
        position after the closing quote. */
    const char* lexString (const char* p, const char* end, char quote, Mender& mender)
    {
        while (p < end)
        {
            if (*p == quote)
                return p + 1;

            if (*p != '\\')
            {
                ++p;
                continue;
            }

            const int unit = readUnicodeEscape (p, end);

            if (unit < 0 || ! (isHighSurrogate (unit) || isLowSurrogate (unit)))
            {
                p += std::min<std::ptrdiff_t> (2, end - p);
                continue;
            }

            const int next = isHighSurrogate (unit) ? readUnicodeEscape (p + 6, end) : -1;

            if (isLowSurrogate (next))
            {
                const auto c = (juce::juce_wchar) (0x10000 + ((unit - 0xd800) << 10) + (next - 0xdc00));
                mender.replace (p, p + 12, utf8Of (c));
                p += 12;
            }
            else
            {
                mender.replace (p, p + 6, utf8Of (0xfffd));
                p += 6;
            }
        }

        return end;
    }
}

std::optional<juce::String> preflightJson (const juce::String& text, JsonLimits limits)
{
    struct Level
    {
        bool isObject = false;
        int numMembers = 0;
    };

    const char* p = text.toRawUTF8();
    const char* const end = p + text.getNumBytesAsUTF8();
    std::vector<Level> levels;
    Mender mender (p);

    // Structural characters are ASCII, so bytes give the same structure as the parser's code
    // points; a member is counted at its colon.
    while (p < end)
    {
        const char c = *p;

        if (c == '"' || c == '\'')
        {
            p = lexString (p + 1, end, c, mender);
        }
        else if (c == '[' || c == '{')
        {
            if ((int) levels.size() == limits.maxNesting)
                return std::nullopt;

            levels.push_back ({ c == '{', 0 });
            ++p;
        }
        else if (c == ']' || c == '}')
        {
            if (! levels.empty())
                levels.pop_back();

            ++p;
        }
        else if (c == ':')
        {
            if (! levels.empty() && levels.back().isObject && ++levels.back().numMembers > limits.maxMembers)
                return std::nullopt;

            ++p;
        }
        else if (c == '-' || isDigit (c))
        {
            // The parser skips blanks after a minus sign, then reads whatever comes as a digit.
            if (c == '-')
                for (++p; p < end && isAsciiBlank (*p);)
                    ++p;

            if (p == end || ! isDigit (*p))
                return std::nullopt;

            const auto token = lexNumber (p, end);

            if (overflowsParser (token))
                mender.replace (p, token.end, asSafeDouble (token));

            p = token.end;
        }
        else
        {
            ++p;
        }
    }

    return mender.finish (text, end);
}
