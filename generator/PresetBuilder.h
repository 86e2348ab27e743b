#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvl::gen
{

/** One parameter value of a preset under construction: a number, or a choice identifier. */
struct V
{
    double num = 0.0;       // plain units; 0 for a text value
    std::string text;       // choice identifier; empty for a number
    bool isText = false;    // true when text carries the value

    /** A number value. */
    static V number (double value) { return { value, {}, false }; }

    /** A text value holding a choice identifier. */
    static V choice (std::string id) { return { 0.0, std::move (id), true }; }
};

/** Macro routes: (destination parameter identifier, amount) in the order the routes are added. */
using MacroTargets = std::vector<std::pair<std::string, double>>;

/** A preset under construction: values keyed by parameter identifier, modulation routes used, macro names.
    Nothing is checked against the parameter table; callers pass identifiers of the table.
*/
struct P
{
    std::map<std::string, V> params;        // ascending byte order of the identifiers
    std::int32_t modCount = 0;              // routes added so far, 0 to 32
    std::array<std::string, 4> macroNames;  // macros 1 to 4; empty means unnamed

    /** Stores the value under id, replacing any earlier value. */
    P& set (std::string id, V value);

    /** Sets "voice_mode" to the choice mode, then "glide" in seconds. */
    P& voice (std::string_view mode, double glide);

    /** Switches oscillator n (0, 1, 2 for A, B, C) on with the given settings; fine tuning and pan 0. */
    P& osc (int n, std::string_view table, double pos, int oct, double semi, double level,
            int unison, double detune, double width, double randPhase);

    /** Switches filter 1 on with the given type and settings at full mix. */
    P& flt (std::string_view type, double cutoff, double reso, double drive, double keytrack);

    /** Sets envelope n (1 to 4); times in seconds, sustain and curve 0 to 1. */
    P& env (int n, double attack, double decay, double sustain, double release, double curve);

    /** Names macro n (1 to 4), sets it to 0 and routes it to each target, subject to the route limit. */
    P& macro (int n, std::string_view name, const MacroTargets& targets);

    /** Adds a route in the next slot, its amount rounded to four decimals; dropped once 32 routes exist. */
    P& mod (std::string_view source, std::string_view destination, double amount);

    /** Sets LFO n (1 to 8); a null division leaves it free-running and its division unwritten. */
    P& lfo (int n, std::string_view shape, double rateHz, int retrig, const char* division);

    /** Switches the distortion on; its tone is always 12000 Hz. */
    P& dist (std::string_view mode, double drive, double mix);

    /** Switches the chorus on. */
    P& cho (double mix, double depth, double rateHz);

    /** Switches the compressor on in its multiband "ott" mode with time 0.4. */
    P& ott (double amount, double mix);

    /** Switches the delay on, tempo-synced and ping-pong. */
    P& dly (double mix, std::string_view division, double feedback, double toneHz);

    /** Switches the reverb on. */
    P& rev (double mix, double decaySeconds, double size, double dampHz, double predelayMs);

    /** Switches the phaser on. */
    P& pha (double mix, double depth, double rateHz, double feedback);

    /** Sets one parameter to a number. */
    P& number (std::string id, double value);

    /** Sets one choice parameter to a choice identifier. */
    P& choice (std::string id, std::string_view value);
};

/** A built sound and its category, as role builders and the shared recipes return it. */
using BuiltSound = std::pair<P, std::string>;

/** Names macros 1 to 3 "Bright", "Morph" and "Width" with their standard routes. */
void stdMacros (P& p, double brightAmount, std::string_view morphTarget);

} // namespace tvl::gen
