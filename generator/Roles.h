#pragma once

#include "generator/PresetBuilder.h"
#include "generator/Profile.h"
#include "generator/Rand.h"

#include <functional>
#include <map>
#include <string>

namespace tvl::gen
{

/** Builds one role's sound from the call's random source and the genre's profile. */
using RoleBuilder = std::function<BuiltSound (Rand&, const Profile&)>;

/** A role's builder and the sound category it belongs to. */
struct RoleEntry
{
    RoleBuilder builder;
    std::string category;
};

/** The 23 roles keyed by role key ("808" first, "wobble" last); built on first use, thread-safe. */
const std::map<std::string, RoleEntry>& builders();

} // namespace tvl::gen
