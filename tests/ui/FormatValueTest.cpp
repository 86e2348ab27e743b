/*
 * Pins down the text shown for parameter values, and the tag, label and colour shown for
 * modulation sources. Both tests are tables of input and exact expected output, so a change of
 * wording, rounding or sign fails on the row that names it. Values are in the parameter's plain
 * unit, not normalised to 0 to 1, and the expected text also depends on the parameter's range and
 * default in the engine's table.
 */
#include "ui/widgets/FormatValue.h"
#include "ui/widgets/ModSourceLook.h"
#include "ui/widgets/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // The id must be one the parameter table holds; the failure message names it. The result
    // refers to the table's own entry, so changed ranges, units or defaults reach these tests
    // directly.
    const tvl::ParamSpec& spec (const char* id)
    {
        const auto index = tvl::findParam (id);
        EXPECT_GE (index, 0) << id;
        return tvl::paramSpecs()[(size_t) index];
    }
}

TEST (FormatValueTest, ReadsEveryKindAndUnitOfTheTableInItsOwnUnit)
{
    // Non-finite inputs must give the default, not the nearest end of the range. The switch at
    // -inf shows the difference: clamping would read Off, but its default reads On.
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    struct Case { const char* id; float value; const char* text; };
    // Rows sit on or near the points where the format changes. For example, 999.4 still reads in
    // hertz and 1000 in kHz; -0.004 is -0.4%, which rounds to zero and must lose its sign; and
    // choice 1.9 is cut to 1, the band-pass, where rounding would pick the next entry.
    const Case cases[] = {
        // Hertz: two decimals below 10, whole below 1 kHz, kHz from 1 kHz, on both signs.
        { "lfo1_rate",     0.01f,    "0.01 Hz" },
        { "lfo1_rate",     2.5f,     "2.50 Hz" },
        { "flt_cutoff",    20.0f,    "20 Hz" },
        { "flt_cutoff",    440.0f,   "440 Hz" },
        { "flt_cutoff",    999.4f,   "999 Hz" },
        { "flt_cutoff",    1000.0f,  "1.00 kHz" },
        { "flt_cutoff",    12000.0f, "12.00 kHz" },
        { "flt_cutoff",    20000.0f, "20.00 kHz" },
        { "fsh_shift",     -50.0f,   "-50 Hz" },
        { "fsh_shift",     -2000.0f, "-2.00 kHz" },
        // Decibels never carry a plus, though the master knob is bipolar.
        { "master",        -48.0f,   "-48.0 dB" },
        { "master",        -6.0f,    "-6.0 dB" },
        { "master",        3.0f,     "3.0 dB" },
        { "eq_low",        15.0f,    "15.0 dB" },
        // Percentages: signed only where the range goes below 0; no "-0" from rounding.
        { "osc_a_level",   0.5f,     "50%" },
        { "osc_a_level",   1.0f,     "100%" },
        { "osc_a_pan",     0.25f,    "+25%" },
        { "osc_a_pan",     -0.25f,   "-25%" },
        { "osc_a_pan",     -1.0f,    "-100%" },
        { "mod1_amt",      -0.004f,  "0%" },
        // Semitones and cents.
        { "osc_a_semi",    7.0f,     "+7.00 st" },
        { "osc_a_semi",    -12.0f,   "-12.00 st" },
        { "osc_a_fine",    25.0f,    "+25 ct" },
        { "osc_a_fine",    -100.0f,  "-100 ct" },
        // Seconds below 1 read in milliseconds; milliseconds whole.
        { "env1_attack",   0.0f,     "0 ms" },
        { "env1_attack",   0.35f,    "350 ms" },
        { "env1_attack",   1.5f,     "1.50 s" },
        { "env1_release",  15.0f,    "15.00 s" },
        { "glide",         2.0f,     "2.00 s" },
        { "dly_time",      1.0f,     "1 ms" },
        { "dly_time",      2000.0f,  "2000 ms" },
        { "rev_predelay",  0.0f,     "0 ms" },
        // Tempo divisions and other choices: truncated, clamped to the first and last.
        { "lfo1_div",      0.0f,     "8 Bars" },
        { "lfo1_div",      8.0f,     "1/4" },
        { "arp_div",       18.0f,    "1/64" },
        { "flt_type",      1.9f,     "SVF Band-pass" },
        { "flt_type",      7.0f,     "Formant" },
        { "flt_type",      12.0f,    "Formant" },
        { "flt_type",      -1.0f,    "SVF Low-pass" },
        { "voice_mode",    2.0f,     "Legato" },
        // Switches are on above one half.
        { "osc_a_on",      1.0f,     "On" },
        { "osc_a_on",      0.5f,     "Off" },
        { "dly_sync",      0.0f,     "Off" },
        // Integers: signed only where the range goes below 0.
        { "osc_a_oct",     -4.0f,    "-4" },
        { "osc_a_oct",     -2.0f,    "-2" },
        { "osc_a_oct",     0.0f,     "0" },
        { "osc_a_oct",     2.0f,     "+2" },
        { "arp_octaves",   1.0f,     "1" },
        { "arp_octaves",   4.0f,     "4" },
        { "chord_spread",  2.0f,     "2" },
        // A non-finite value reads as the parameter's default.
        { "master",        nan,      "-6.0 dB" },
        { "flt_cutoff",    inf,      "20.00 kHz" },
        { "osc_a_on",      -inf,     "On" },
        { "lfo1_div",      nan,      "1/4" },
        { "osc_a_pan",     nan,      "0%" },
    };

    for (const auto& c : cases)
    {
        // The trace carries the id and the value, because many rows share an id and the text alone
        // would not tell which one failed.
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.value));
        EXPECT_EQ (ui::formatValue (spec (c.id), c.value), c.text);
    }
}

TEST (FormatValueTest, EverySourceHasItsTagLabelAndFamilyColour)
{
    const juce::Colour amber (0xffffb84d);

    struct Case { int source; const char* tag; const char* label; juce::Colour colour; };
    // Each numbered family is tested at its first and last member, where a wrong offset shows:
    // LFOs start at 5, so 12 is LFO 8, and macros start at 17, so 20 is Macro 4. Outside the list
    // the functions differ: the label is clamped, giving None at -1 and Note Random at 22, while
    // the tag is a question mark and the colour amber.
    const Case cases[] = {
        { -1, "?",   "None",        amber },
        { 0,  "?",   "None",        amber },
        { 1,  "E1",  "Env 1",       ui::colours::lime },
        { 4,  "E4",  "Env 4",       ui::colours::lime },
        { 5,  "L1",  "LFO 1",       ui::colours::magenta },
        { 12, "L8",  "LFO 8",       ui::colours::magenta },
        { 13, "VEL", "Velocity",    amber },
        { 14, "KEY", "Note",        amber },
        { 15, "MW",  "Mod Wheel",   amber },
        { 16, "AT",  "Aftertouch",  amber },
        { 17, "M1",  "Macro 1",     ui::colours::violet },
        { 20, "M4",  "Macro 4",     ui::colours::violet },
        { 21, "RND", "Note Random", amber },
        { 22, "?",   "Note Random", amber },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        const auto source = (tvl::ModSource) c.source;   // outside the list too, as a stored value may be
        EXPECT_EQ (ui::sourceShort (source), c.tag);
        EXPECT_EQ (ui::sourceLabel (source), c.label);
        EXPECT_EQ (ui::familyColour (source), c.colour);
    }
}
