#pragma once

#include "engine/wavetable/WavetableData.h"
#include "params/FxRegistry.h"
#include "params/ParamSpec.h"
#include "processor/LfoPoint.h"
#include "processor/PresetInfo.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

/**
    Reads the parts of a state or preset document key by key, each falling back to its default
    when missing or malformed. A non-finite number, or one that overflows single precision where
    a float is read, counts as missing. Message thread; allocates.
*/
namespace StateReader
{
    /** What a document's "format" says it is. */
    enum class Format
    {
        unknown,
        state,    ///< "tonvale-state"
        preset    ///< "tonvale-preset"
    };

    /** Deepest nesting of arrays and objects that a document may have; the parser recurses once
        per level, so deeper text is refused before it can exhaust the stack. Our documents use 5. */
    inline constexpr int kMaxNesting = 64;

    /** Most members of one object of a state or preset document; the parser's cost grows with
        the square of an object's members, so a larger one is refused before it can stall the
        load. The parameter section, the largest of their objects, has 331. */
    inline constexpr int kMaxMembers = 1024;

    /** Largest sample magnitude of a user table, the import's limit on decoded audio too;
        setUserTable refuses a table beyond it. 120 dB over full scale, so no real table is touched. */
    inline constexpr float kMaxTableSample = 1.0e6f;

    /** Most frames read into one table, whatever the document says. */
    inline constexpr int kMaxTableFrames = tvl::kMaxFrames;

    /** The parsed document, with surrogate-pair escapes decoded and over-long numbers read as
        doubles (preflightJson); void for text that is not JSON, nests deeper than kMaxNesting or
        has an object of more than maxMembers members. */
    juce::var parseDocument (const juce::String& json, int maxMembers = kMaxMembers);

    /** The root's "format", exactly and case-sensitively. */
    Format formatOf (const juce::var& root);

    /** The value read as a double: void, null and non-finite give nothing; a bool is 1 or 0, a
        string its leading number, any other value 0. */
    std::optional<double> readNumber (const juce::var& value);

    /** The value as text (a number's decimal text), or fallback when missing or an object or
        array. */
    juce::String readText (const juce::var& value, const juce::String& fallback);

    /** The header from an object: "Init" and empty texts where it is silent, at most four macro
        names. */
    PresetInfo readHeader (const juce::var& source);

    /** A table object as data: named "User" without frames when it is no object, without frames
        when "data" is not standard Base64; at most kMaxTableFrames whole frames. A "scale" that
        would take samples past kMaxTableSample counts as missing. */
    tvl::WavetableData readTable (const juce::var& object);

    /** The points of an LFO member; elements that are not arrays of three are skipped, a missing
        coordinate is 0. Empty when nothing usable is there. */
    std::vector<LfoPoint> readLfoPoints (const juce::var& member);

    /** The effect order: the known modules of the array in order, each once, then the missing
        ones in ascending module number. Always a permutation. */
    std::array<int, tvl::kNumFxModules> readFxOrder (const juce::var& member);

    /** A parameter's new plain value: a choice by identifier (or by number), any other kind by
        number, clamped to the range; the default when missing or unmatched. */
    float readParamValue (const tvl::ParamSpec& spec, const juce::var& member);
}
