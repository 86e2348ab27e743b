#pragma once

#include <map>
#include <string>
#include <vector>

namespace tvl::gen
{

/** Word lists keyed by a vibe or a category name. */
using WordLists = std::map<std::string, std::vector<std::string>>;

/** The 12 vibe keys of the profiles, each with its 14 mood words; built on first use, thread-safe. */
const WordLists& vibes();

/** The ten sound categories, each with its 8 nouns; built on first use, thread-safe. */
const WordLists& roleNouns();

} // namespace tvl::gen
