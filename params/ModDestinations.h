#pragma once

#include <vector>

namespace tvl
{

/** Destination choice to parameter index: entry 0 is -1 (none), entries 1-98 the modulatable
    parameters in table order. Built on first use, thread-safe; callers range-check the choice. */
const std::vector<int>& modDestinations();

} // namespace tvl
