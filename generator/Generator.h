#pragma once

#include <array>
#include <string>
#include <vector>

namespace tvl
{

/** One generated parameter value: a number in the parameter's plain units, or a choice identifier. */
struct PresetValue
{
    std::string id;         // parameter identifier ("flt_cutoff", "mod3_src")
    double value;           // plain units; 0 when the value is a text
    std::string text;       // choice identifier; empty when the value is a number
    bool isText;            // true when text, not value, carries the value
};

/** A generated preset: its name, what it was made for, its macro names and the values it sets. */
struct GeneratedPreset
{
    std::string name;                       // a vibe word and a noun joined by one blank
    std::string genre;                      // the profile that was used
    std::string category;                   // one of the ten sound categories, never "Any"
    std::array<std::string, 4> macroNames;  // macros 1 to 4; empty means unnamed
    std::vector<PresetValue> values;        // in ascending byte order of the identifiers
};

} // namespace tvl
