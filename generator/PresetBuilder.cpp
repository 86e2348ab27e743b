/*
 * Writes settings into a preset as pairs of identifier and value: the group setters build each
 * identifier from a prefix and go through number or choice to set, which does the storing. A later
 * call therefore overrides an earlier one value by value, and returning the preset lets calls be
 * chained. The bounds on n are asserts, which vanish when NDEBUG is defined, so callers must keep
 * to them.
 */
#include "generator/PresetBuilder.h"

#include <cassert>

namespace tvl::gen
{

P& P::set (std::string id, V value)
{
    // Replaces the whole value, so a number never keeps the text of a choice stored before it.
    params.insert_or_assign (std::move (id), std::move (value));
    return *this;
}

P& P::number (std::string id, double value)
{
    return set (std::move (id), V::number (value));
}

P& P::choice (std::string id, std::string_view value)
{
    return set (std::move (id), V::choice (std::string (value)));
}

P& P::voice (std::string_view mode, double glide)
{
    choice ("voice_mode", mode);
    return number ("glide", glide);
}

// The table must not be null, because a string_view cannot be made from a null character pointer.
P& P::osc (int n, std::string_view table, double pos, int oct, double semi, double level,
           int unison, double detune, double width, double randPhase)
{
    assert (n >= 0 && n <= 2);

    // An n of 1 gives "osc_b_". Without the cast, 'a' + n would be an int, which cannot be
    // appended to a string.
    const std::string prefix = std::string ("osc_") + (char) ('a' + n) + "_";

    number (prefix + "on", 1);
    choice (prefix + "table", table);
    number (prefix + "pos", pos);
    number (prefix + "oct", oct);
    number (prefix + "semi", semi);
    number (prefix + "fine", 0);
    number (prefix + "level", level);
    number (prefix + "pan", 0);
    number (prefix + "unison", unison);
    number (prefix + "detune", detune);
    number (prefix + "width", width);
    return number (prefix + "rand_phase", randPhase);
}

P& P::flt (std::string_view type, double cutoff, double reso, double drive, double keytrack)
{
    number ("flt_on", 1);
    choice ("flt_type", type);
    number ("flt_cutoff", cutoff);
    number ("flt_reso", reso);
    number ("flt_drive", drive);
    number ("flt_keytrack", keytrack);
    return number ("flt_mix", 1);
}

P& P::env (int n, double attack, double decay, double sustain, double release, double curve)
{
    assert (n >= 1 && n <= 4);

    const auto prefix = "env" + std::to_string (n) + "_";

    number (prefix + "attack", attack);
    number (prefix + "decay", decay);
    number (prefix + "sustain", sustain);
    number (prefix + "release", release);
    return number (prefix + "curve", curve);
}

P& P::macro (int n, std::string_view name, const MacroTargets& targets)
{
    assert (n >= 1 && n <= 4);

    const auto source = "macro" + std::to_string (n);

    macroNames[(std::size_t) (n - 1)] = std::string (name);
    number (source, 0);

    // The routes take slots from the shared 32, and the macro keeps its name even if they are
    // dropped. A second call for the same macro adds its routes to the earlier ones.
    for (const auto& [target, amount] : targets)
        mod (source, target, amount);

    return *this;
}

} // namespace tvl::gen
