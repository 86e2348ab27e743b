#pragma once

#include <array>
#include <cstdint>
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

/** Invents a complete preset for a genre and a sound category from a seed. Pure computation on the
    calling thread; its constant tables are built on first use, thread-safe. Has no instances.
*/
class Generator
{
public:
    Generator() = delete;

    /** The 79 genre names in the program's genre order, "House" first. */
    static const std::vector<std::string>& genres();

    /** "Any", then the ten sound categories in menu order. */
    static const std::vector<std::string>& categories();

    /** The preset for these three inputs; the same inputs always give the same preset, value for value.
        An unknown genre uses "House"; a category that no role has gives a "Pluck" preset.
    */
    static GeneratedPreset generate (const std::string& genre, const std::string& category, std::uint32_t seed);
};

} // namespace tvl
