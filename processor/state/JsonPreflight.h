#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** How large a JSON text may grow before it is refused unparsed. */
struct JsonLimits
{
    int maxNesting = 0;   ///< deepest nesting of arrays and objects
    int maxMembers = 0;   ///< most members of one object
};

/**
    The text made safe for the framework's JSON parser (JUCE 7), or nothing when it must be
    refused unparsed.

    Refused: nesting deeper than limits.maxNesting (the parser recurses once per level), an
    object of more than limits.maxMembers members (its cost grows with their square), and a
    minus sign followed by anything but a digit (the parser would read that character as a digit).

    Mended, with the meaning kept: a surrogate-pair escape becomes its one character and a lone
    surrogate escape becomes U+FFFD (the parser would write each half as malformed UTF-8); a
    number whose integer digits overflow a signed 64-bit integer, or whose exponent has more than
    four digits, is rewritten as an equal double of 17 significant digits with its exponent
    limited to 999 (the parser's integer and exponent arithmetic would overflow).

    Any thread; allocates only when something is mended.
*/
std::optional<juce::String> preflightJson (const juce::String& text, JsonLimits limits);
