/*
 * Writes modulation routes, LFOs and effects into a preset as named settings, numbers and choices
 * apart, and returns the builder so that calls can be chained. An effect call also switches its
 * effect on, and some fix a setting the caller cannot pass. Routes take the next free number from
 * a shared counter, while LFO and effect names are fixed, so a repeated call addresses the same
 * settings.
 */
#include "generator/PresetBuilder.h"

#include <cassert>
#include <cmath>

namespace tvl::gen
{

namespace
{
    constexpr std::int32_t kMaxRoutes = 32;
}

P& P::mod (std::string_view source, std::string_view destination, double amount)
{
    // A route beyond the 32nd is dropped without an error, and the counter stays at 32.
    if (modCount >= kMaxRoutes)
        return *this;

    ++modCount;
    // Numbering starts at 1, so the first route writes `mod1_src`, `mod1_dst` and `mod1_amt`.
    const auto prefix = "mod" + std::to_string (modCount) + "_";

    // std::round rounds halves away from zero, as stored amounts must.
    choice (prefix + "src", source);
    choice (prefix + "dst", destination);
    // Four decimals are kept: 0.123456 is stored as 0.1235.
    return number (prefix + "amt", std::round (amount * 10000.0) / 10000.0);
}

P& P::lfo (int n, std::string_view shape, double rateHz, int retrig, const char* division)
{
    assert (n >= 1 && n <= 8);

    const auto prefix = "lfo" + std::to_string (n) + "_";

    choice (prefix + "shape", shape);
    number (prefix + "rate", rateHz);
    number (prefix + "retrig", retrig);
    // Sync follows from the division: null means free running and writes no division. The rate is
    // stored either way.
    number (prefix + "sync", division != nullptr ? 1 : 0);

    if (division != nullptr)
        choice (prefix + "div", division);

    return *this;
}

P& P::dist (std::string_view mode, double drive, double mix)
{
    number ("dist_on", 1);
    choice ("dist_mode", mode);
    number ("dist_drive", drive);
    number ("dist_mix", mix);
    // The tone is the same for each caller, as are the compressor's time and the delay's ping-pong
    // below.
    return number ("dist_tone", 12000);
}

P& P::cho (double mix, double depth, double rateHz)
{
    number ("cho_on", 1);
    number ("cho_mix", mix);
    number ("cho_depth", depth);
    return number ("cho_rate", rateHz);
}

P& P::ott (double amount, double mix)
{
    number ("cmp_on", 1);
    choice ("cmp_mode", "ott");
    number ("cmp_amount", amount);
    number ("cmp_mix", mix);
    return number ("cmp_time", 0.4);
}

P& P::dly (double mix, std::string_view division, double feedback, double toneHz)
{
    number ("dly_on", 1);
    number ("dly_mix", mix);
    // Sync is switched on here because the delay time is given only as a division.
    number ("dly_sync", 1);
    choice ("dly_div", division);
    number ("dly_feedback", feedback);
    number ("dly_tone", toneHz);
    return number ("dly_pingpong", 1);
}

P& P::rev (double mix, double decaySeconds, double size, double dampHz, double predelayMs)
{
    number ("rev_on", 1);
    number ("rev_mix", mix);
    number ("rev_decay", decaySeconds);
    number ("rev_size", size);
    number ("rev_damp", dampHz);
    return number ("rev_predelay", predelayMs);
}

P& P::pha (double mix, double depth, double rateHz, double feedback)
{
    number ("pha_on", 1);
    number ("pha_mix", mix);
    number ("pha_depth", depth);
    number ("pha_rate", rateHz);
    return number ("pha_feedback", feedback);
}

// Takes macro slots 1 to 3, so callers should put their own macro in another slot. Only the
// brightness depth and the morph target vary.
void stdMacros (P& p, double brightAmount, std::string_view morphTarget)
{
    p.macro (1, "Bright", { { "flt_cutoff", brightAmount } });
    p.macro (2, "Morph", { { std::string (morphTarget), 0.4 } });
    p.macro (3, "Width", { { "osc_a_detune", 0.4 } });
}

} // namespace tvl::gen
