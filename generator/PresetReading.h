#pragma once

#include "generator/PresetBuilder.h"

#include <string>

namespace tvl::gen
{

/** True when p holds id as a number above 0.5; a missing key, a text and 0.5 itself count as off. */
inline bool isOn (const P& p, const std::string& id)
{
    const auto it = p.params.find (id);
    return it != p.params.end() && ! it->second.isText && it->second.num > 0.5;
}

/** The number p holds for id, or fallback when the key is missing or holds a text. */
inline double numberOr (const P& p, const std::string& id, double fallback)
{
    const auto it = p.params.find (id);
    return it != p.params.end() && ! it->second.isText ? it->second.num : fallback;
}

} // namespace tvl::gen
