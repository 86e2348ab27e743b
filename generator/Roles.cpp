/*
 * Ties each role key to the function that builds its sound and to its category. Storing the
 * category beside the function lets roles be filtered without running a builder and using up
 * draws.
 */
#include "generator/Roles.h"

#include "generator/RoleBuilders.h"

namespace tvl::gen
{

// The map sorts by key, so the order of the rows below has no effect. A new key does: it can
// change the fallback list in weightedRoles, and with it the role that a given draw selects.
const std::map<std::string, RoleEntry>& builders()
{
    // Each builder returns its row's category.
    static const std::map<std::string, RoleEntry> table {
        { "sub", { buildSub, "Bass" } },
        { "808", { build808, "Bass" } },
        { "reese", { buildReese, "Bass" } },
        { "wobble", { buildWobble, "Bass" } },
        { "growl", { buildGrowl, "Bass" } },
        { "acid", { buildAcid, "Bass" } },
        { "organ", { buildOrgan, "Bass" } },
        { "logdrum", { buildLogDrum, "Bass" } },
        { "pluckbass", { buildPluckBass, "Bass" } },
        { "supersaw", { buildSupersaw, "Lead" } },
        { "monolead", { buildMonoLead, "Lead" } },
        { "screech", { buildScreech, "Lead" } },
        { "hoover", { buildHoover, "Lead" } },
        { "vocal", { buildVocal, "Lead" } },
        { "brass", { buildBrass, "Lead" } },
        { "pluck", { buildPluck, "Pluck" } },
        { "arp", { buildArp, "Arp" } },
        { "stab", { buildStab, "Stab" } },
        { "chord", { buildChord, "Chord" } },
        { "pad", { buildPad, "Pad" } },
        { "keys", { buildKeys, "Keys" } },
        { "bell", { buildBell, "Bell" } },
        { "fx", { buildFx, "FX" } },
    };

    return table;
}

} // namespace tvl::gen
