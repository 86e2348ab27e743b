/*
 * Turns the matrix slots into per-parameter offsets: gathering packs the usable slots into a route
 * list, and applying adds each route's contribution for one voice. The caller keeps the offsets
 * and their touched list together between passes, since each pass first undoes the last.
 */
#include "engine/voice/ModMatrix.h"

#include "engine/ModSource.h"
#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"

namespace tvl
{

float modulatedValue (int index, float normalised, float offset) noexcept
{
    return paramSpecs()[(size_t) index].fromNormalised (normalised + offset);
}

void gatherModRoutes (const ParamValues& params, ModRoutes& routes) noexcept
{
    const auto& destinations = modDestinations();
    const int numDestinations = (int) destinations.size();
    int count = 0;
    std::uint32_t sources = 0;

    for (int slot = 0; slot < kNumModSlots; ++slot)
    {
        const int src = (int) params[(size_t) modSlotParam (slot, ModSlotParam::src)].load (std::memory_order_relaxed);
        const int dst = (int) params[(size_t) modSlotParam (slot, ModSlotParam::dst)].load (std::memory_order_relaxed);

        // Both numbers index arrays later and src is also a shift count, so out-of-range values
        // must stop here; 0 means unassigned.
        if (src <= 0 || src >= kNumModSources || dst <= 0 || dst >= numDestinations)
            continue;

        auto& route = routes.routes[(size_t) count++];
        route.source = src;
        route.param = destinations[(size_t) dst];
        route.amount = params[(size_t) modSlotParam (slot, ModSlotParam::amt)].load (std::memory_order_relaxed);
        sources |= 1u << src;
    }

    routes.count = count;
    routes.sources = sources;
}

void applyModRoutes (const ModRoutes& routes, const float* sourceValues,
                     float* modOffsets, int* touched, int& touchedCount) noexcept
{
    // Clearing by list avoids sweeping every parameter, and also resets destinations whose route
    // has since gone.
    for (int i = 0; i < touchedCount; ++i)
        modOffsets[touched[i]] = 0.0f;

    for (int i = 0; i < routes.count; ++i)
    {
        const auto& route = routes.routes[(size_t) i];
        // Routes to one parameter add up: 0.5 * 0.4 and 1.0 * 0.3 give 0.5.
        modOffsets[route.param] += sourceValues[route.source] * route.amount;
        // A shared destination is listed twice, which merely clears it twice; touched needs room
        // for routes.count entries.
        touched[i] = route.param;
    }

    touchedCount = routes.count;
}

void runModMatrix (const ParamValues& params, const float* sourceValues,
                   float* modOffsets, int* touched, int& touchedCount) noexcept
{
    ModRoutes routes;
    gatherModRoutes (params, routes);
    applyModRoutes (routes, sourceValues, modOffsets, touched, touchedCount);
}

} // namespace tvl
