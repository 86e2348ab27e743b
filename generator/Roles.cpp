#include "generator/Roles.h"

#include "generator/RoleBuilders.h"

#include <utility>
#include <vector>

namespace tvl::gen
{

namespace
{
    struct RoleCategory
    {
        const char* role;
        const char* category;
    };

    // Every role the generator knows, whether or not its builder is registered below.
    constexpr RoleCategory kRoleCategories[] {
        { "sub", "Bass" },        { "808", "Bass" },      { "reese", "Bass" },   { "wobble", "Bass" },
        { "growl", "Bass" },      { "acid", "Bass" },     { "organ", "Bass" },   { "logdrum", "Bass" },
        { "pluckbass", "Bass" },  { "supersaw", "Lead" }, { "monolead", "Lead" }, { "screech", "Lead" },
        { "hoover", "Lead" },     { "vocal", "Lead" },    { "brass", "Lead" },   { "pluck", "Pluck" },
        { "arp", "Arp" },         { "stab", "Stab" },     { "chord", "Chord" },  { "pad", "Pad" },
        { "keys", "Keys" },       { "bell", "Bell" },     { "fx", "FX" }
    };

    // The builders written so far, by role key. Each builder returns its row's category.
    std::vector<std::pair<std::string, RoleBuilder>> registeredBuilders()
    {
        return {
            { "sub", buildSub },
        };
    }

    std::map<std::string, RoleEntry> buildTable()
    {
        std::map<std::string, RoleEntry> table;

        for (const auto& row : kRoleCategories)
            table.emplace (row.role, RoleEntry { {}, row.category });

        // at() throws for a builder registered under a role the table does not know.
        for (auto& [role, builder] : registeredBuilders())
            table.at (role).builder = std::move (builder);

        return table;
    }
}

const std::map<std::string, RoleEntry>& builders()
{
    static const std::map<std::string, RoleEntry> table = buildTable();
    return table;
}

} // namespace tvl::gen
