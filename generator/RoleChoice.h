#pragma once

#include "generator/Profile.h"
#include "generator/Rand.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvl::gen
{

/** The genre's entry: the first whose name equals genre byte for byte, otherwise the first entry, "House". */
const GenreProfile& profileFor (const std::string& genre);

/** A role and its weight in a genre's weighted choice. */
struct WeightedRole
{
    std::string role;
    std::int32_t weight;
};

/** The roles of a weight string whose category is category ("Any" keeps every role), in string order.
    When none fits: every role of the category with weight 1, in key order; when still none: ("pluck", 1).
    Draws nothing.
*/
std::vector<WeightedRole> weightedRoles (std::string_view roles, const std::string& category);

/** A role chosen with probability proportional to its weight, by one integer draw over the total weight;
    a total of 1 takes no draw. Requires a non-empty list with positive weights.
*/
const std::string& chooseRole (Rand& rand, const std::vector<WeightedRole>& list);

} // namespace tvl::gen
