#pragma once

#include "params/ParamBlocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tvl
{

/** The kind of a parameter; every value travels as a float whatever its kind. */
struct ParamKind
{
    enum : std::int32_t
    {
        Float = 0,
        Int = 1,
        Bool = 2,
        Choice = 3
    };
};

/** One entry of a choice list: a persistent identifier written into documents and a display label. */
struct Choice
{
    std::string id;
    std::string label;
};

/** One parameter's record in the table. Built only by the table's builder. */
struct ParamSpec
{
    std::string id;                 // persistent identifier, written into documents
    std::string name;               // display name in title case
    std::int32_t kind = ParamKind::Float;
    float min = 0.0f;
    float max = 1.0f;
    float defaultValue = 0.0f;      // a choice index for choice parameters
    float skewCentre = 0.0f;        // plain value at normalised 0.5; acts only strictly inside the range
    std::vector<Choice> choices;
    bool modulatable = false;
    std::string unit;               // "dB", "s", "ms", "Hz", "st", "ct" or empty

    /** Normalised position 0..1 of a plain value, clamped; NaN stays NaN. Any thread. */
    float toNormalised (float plain) const noexcept;

    /** Plain value at a normalised position, clamped to the range; NaN stays NaN. Any thread. */
    float fromNormalised (float normalised) const noexcept;
};

/** The oscillator table choice that selects the oscillator's own user table. */
inline constexpr int kUserTableChoice = 5;

/** The table of all parameters in index order; built on first use, thread-safe, never changes. */
const std::vector<ParamSpec>& paramSpecs();

/** The parameter index whose identifier equals id exactly, or -1. Allocates only on its first call. */
int findParam (const std::string& id);

} // namespace tvl
