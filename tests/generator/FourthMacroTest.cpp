/*
 * Checks the fallback that gives macro 4 a name, a zeroed knob and routes when the builder left it
 * unnamed. A reverb or delay that is on makes it "Space"; failing those, a distortion makes it
 * "Dirt"; with none of them it stays unnamed. The routes go into the next free modulation slots,
 * so the pass has to run after everything else that adds routes.
 */
#include "generator/FourthMacro.h"

#include "ParamCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tvl::gen;

namespace
{
    using Routes = std::vector<std::pair<std::string, double>>;

    /** The routes from "macro4" in slot order. */
    Routes macro4Routes (const P& p)
    {
        Routes routes;

        // Slots are numbered from 1 up to modCount, and the walk keeps their order, so comparing
        // two lists also compares the order in which the routes were added.
        for (int slot = 1; slot <= p.modCount; ++slot)
        {
            const auto prefix = "mod" + std::to_string (slot) + "_";
            if (textAt (p, prefix + "src") == "macro4")
                routes.emplace_back (textAt (p, prefix + "dst"), numberAt (p, prefix + "amt"));
        }

        return routes;
    }
}

TEST (FourthMacro, NamesSpaceOrDirtAfterTheEffectsThatAreOn)
{
    struct Case
    {
        const char* label;
        std::vector<std::pair<const char*, V>> values;
        const char* name;
        Routes routes;
    };

    // In the third case the delay is set before the reverb, yet the reverb's route must come
    // first: the order belongs to the fallback, not to the calls to set. Exactly 0.5 counts as
    // off, so that case falls through to the distortion.
    const Case cases[] {
        { "reverb", { { "rev_on", V::number (1) } }, "Space", { { "rev_mix", 0.35 } } },
        { "delay", { { "dly_on", V::number (1) } }, "Space", { { "dly_mix", 0.3 } } },
        { "both, reverb first", { { "dly_on", V::number (1) }, { "rev_on", V::number (1) } }, "Space",
          { { "rev_mix", 0.35 }, { "dly_mix", 0.3 } } },
        { "space wins over dirt", { { "rev_on", V::number (1) }, { "dist_on", V::number (1) } }, "Space",
          { { "rev_mix", 0.35 } } },
        { "distortion", { { "dist_on", V::number (1) } }, "Dirt", { { "dist_drive", 0.4 } } },
        { "half is off", { { "rev_on", V::number (0.5) }, { "dist_on", V::number (1) } }, "Dirt",
          { { "dist_drive", 0.4 } } },
        { "text is off", { { "dly_on", V::choice ("on") } }, "", {} },
        { "nothing on", {}, "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);

        P p;
        for (const auto& [id, value] : c.values)
            p.set (id, value);

        fallBackFourthMacro (p);
        EXPECT_EQ (p.macroNames[3], c.name);
        EXPECT_EQ (macro4Routes (p), c.routes);
        // An unnamed macro must not leave a knob entry behind either.
        EXPECT_EQ (p.params.count ("macro4"), std::string (c.name).empty() ? 0u : 1u);
    }
}

TEST (FourthMacro, ANamedMacroIsLeftAlone)
{
    P p;
    p.macro (4, "Air", { { "osc_b_level", 0.3 } });
    // A running reverb would name the macro "Space" if the name "Air" did not prevent it.
    p.set ("rev_on", V::number (1));

    fallBackFourthMacro (p);
    EXPECT_EQ (p.macroNames[3], "Air");
    EXPECT_EQ (p.modCount, 1);
    EXPECT_EQ (macro4Routes (p), (Routes { { "osc_b_level", 0.3 } }));
}

TEST (FourthMacro, AFullMatrixStillNamesTheMacro)
{
    P p;
    // All 32 slots are taken, so both space routes are dropped while the name and knob are still
    // written.
    for (int i = 0; i < 32; ++i)
        p.mod ("velocity", "flt_cutoff", 0.1);
    p.set ("rev_on", V::number (1)).set ("dly_on", V::number (1));

    fallBackFourthMacro (p);
    EXPECT_EQ (p.macroNames[3], "Space");
    EXPECT_EQ (numberAt (p, "macro4"), 0);
    EXPECT_EQ (p.modCount, 32);
    EXPECT_TRUE (macro4Routes (p).empty());
}
