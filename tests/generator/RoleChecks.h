#pragma once

#include "generator/PresetBuilder.h"
#include "generator/Profile.h"
#include "generator/Rand.h"

#include "ParamCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

/** One draw of a role's written draw list: a real U(lo, hi), or a pick among a list of `entries` entries. */
struct PlannedDraw
{
    double lo = 0, hi = 0;
    int entries = 0;    // 0 for a real draw
};

inline PlannedDraw real (double lo, double hi) { return { lo, hi, 0 }; }
inline PlannedDraw pickAmong (int entries) { return { 0, 0, entries }; }

/** A role built from one seed, with the values its draw list yields from that seed (a pick as its index). */
struct BuiltAndDrawn
{
    tvl::gen::P p;
    std::vector<double> drawn;
};

/** Builds the role from seed and replays its draw list on a second source of the same seed; expects the
    builder to leave its source exactly where the draw list ends, and its category to be category.
*/
inline BuiltAndDrawn buildAndReplay (tvl::gen::BuiltSound (*builder) (tvl::gen::Rand&, const tvl::gen::Profile&),
                                     std::uint32_t seed, const tvl::gen::Profile& profile,
                                     const std::vector<PlannedDraw>& plan, const std::string& category)
{
    tvl::gen::Rand tested (seed);
    auto built = builder (tested, profile);
    EXPECT_EQ (built.second, category);

    tvl::gen::Rand reference (seed);
    BuiltAndDrawn result { std::move (built.first), {} };

    for (const auto& d : plan)
    {
        const double value = d.entries == 0 ? reference.range (d.lo, d.hi)
                                            : (double) reference.integer (0, d.entries - 1);
        result.drawn.push_back (value);
    }

    EXPECT_EQ (tested.next(), reference.next()) << "the builder drew a different number of outputs";
    return result;
}

/** The entry of a pick's list at a replayed index. */
template <typename T>
T entryAt (std::initializer_list<T> list, double index)
{
    return std::data (list)[(std::size_t) index];
}

/** An amount as a route stores it: rounded to four decimals, halves away from zero. */
inline double routeAmount (double amount)
{
    return std::round (amount * 10000.0) / 10000.0;
}

struct ExpectedRoute
{
    const char* source;
    const char* destination;
    double amount;
};

/** Expects exactly these routes, in slots 1, 2, ... in list order. */
inline void expectRoutes (const tvl::gen::P& p, const std::vector<ExpectedRoute>& routes)
{
    EXPECT_EQ (p.modCount, (std::int32_t) routes.size());

    for (std::size_t i = 0; i < routes.size(); ++i)
    {
        const auto prefix = "mod" + std::to_string (i + 1) + "_";
        SCOPED_TRACE (prefix);
        EXPECT_EQ (textAt (p, prefix + "src"), routes[i].source);
        EXPECT_EQ (textAt (p, prefix + "dst"), routes[i].destination);
        EXPECT_EQ (numberAt (p, prefix + "amt"), routes[i].amount);
    }

    EXPECT_EQ (p.params.count ("mod" + std::to_string (routes.size() + 1) + "_src"), 0u);
}

/** Expects one route in one slot; the amount as the route stores it. */
inline void expectRoute (const tvl::gen::P& p, int slot, const char* source, const char* destination, double amount)
{
    const auto prefix = "mod" + std::to_string (slot) + "_";
    EXPECT_EQ (textAt (p, prefix + "src"), source) << slot;
    EXPECT_EQ (textAt (p, prefix + "dst"), destination) << slot;
    EXPECT_EQ (numberAt (p, prefix + "amt"), routeAmount (amount)) << slot;
}

/** Whether the preset writes id at all. */
inline bool writes (const tvl::gen::P& p, const std::string& id)
{
    return p.params.count (id) == 1;
}

/** A profile whose values match no default, so a value that ignores or swaps them shows. */
inline tvl::gen::Profile testProfile()
{
    return { 0.7, 0.6, 0.3, 0.8, "warm", "", 0.0 };
}

/** House, then the two extremes of darkness and spread. */
inline std::vector<tvl::gen::Profile> extremeProfiles()
{
    const auto house = tvl::gen::profiles().front().profile;
    auto bright = house, dark = house;
    bright.darkness = 0;
    bright.spread = 0;
    dark.darkness = 1;
    dark.spread = 1;
    return { house, bright, dark };
}

/** Seeds enough to take every pick's rejection path at least once. */
inline std::vector<std::uint32_t> testSeeds()
{
    std::vector<std::uint32_t> seeds { 5489u, 0xFFFFFFFFu };

    for (std::uint32_t seed = 0; seed < 40; ++seed)
        seeds.push_back (seed);

    return seeds;
}
