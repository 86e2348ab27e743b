/*
 * Assembles complete sounds from arguments alone, so random choices and genre adjustments have to
 * be made before the call. Each recipe fills a local P with oscillators, filter, envelopes,
 * modulation, macros and effects, then moves it out together with the category. In pluck the
 * category also decides whether effects are added; supersaw only passes it through.
 */
#include "generator/Recipes.h"

#include <algorithm>
#include <utility>

namespace tvl::gen
{

BuiltSound pluck (std::string_view table, double pos, double cutoff, double envAmt, double env2Decay,
                  double reso, int unison, double detune, const char* tableB, double posB, int octB,
                  double decay, double release, std::string category)
{
    P p;
    p.osc (0, table, pos, 0, 0, 0.75, unison, detune, 1, 1);

    // Without a table for oscillator B its slot is left alone, and posB and octB have no effect.
    if (tableB != nullptr)
        p.osc (1, tableB, posB, octB, 0, 0.45, 1, 0.25, 1, 1);

    p.flt ("svf_lp", cutoff, reso, 0, 0.5);
    p.env (1, 0.001, decay, 0, release, 0.7);
    // Envelope 2 serves the filter sweep: env2Decay sets how quickly it falls and envAmt how
    // strongly it moves the cutoff.
    p.env (2, 0, env2Decay, 0, 0.1, 0.75);
    p.mod ("env2", "flt_cutoff", envAmt);
    p.mod ("velocity", "flt_cutoff", 0.12);
    p.macro (1, "Snap", { { "flt_cutoff", 0.25 } });
    p.macro (2, "Morph", { { "osc_a_pos", 0.35 } });
    p.macro (3, "Body", { { "flt_reso", 0.35 } });

    // An exact, case-sensitive comparison; it must run before category is moved from at the
    // return.
    if (category != "Bass")
    {
        p.dly (0.22, "1_8d", 0.38, 4500);
        p.rev (0.2, 2.2, 0.6, 8000, 10);
    }

    return { std::move (p), std::move (category) };
}

BuiltSound supersaw (int voices, double detune, double cutoff, double attack, double release, int octB,
                     double levelB, double reso, std::string_view table, double pos, std::string category)
{
    P p;
    p.osc (0, table, pos, 0, 0, 0.6, voices, detune, 1, 1);
    // Integer halving rounds down, and max keeps one voice: 7 voices give 3 here, 1 gives 1.
    p.osc (1, "basic", 0.6666666666666666, octB, 0, levelB, std::max (1, voices / 2), 0.8 * detune, 1, 1);
    p.flt ("svf_lp", cutoff, reso, 0, 0.2);
    p.env (1, attack, 0.6, 0.85, release, 0.6);
    p.env (2, 0, 0.4, 0.3, 0.3, 0.6);
    p.mod ("env2", "flt_cutoff", 0.12);
    p.mod ("velocity", "flt_cutoff", 0.1);
    stdMacros (p, 0.25, "osc_b_level");
    p.cho (0.25, 0.4, 0.6);
    p.dly (0.15, "1_8d", 0.3, 5000);
    p.rev (0.2, 2.8, 0.7, 8000, 10);
    return { std::move (p), std::move (category) };
}

} // namespace tvl::gen
