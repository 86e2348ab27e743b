/*
 * Sums the matrix slots into normalised per-parameter offsets and maps an offset to a parameter
 * value; modOffsets, touched and touchedCount must persist together between passes, because each
 * pass undoes the last through them.
 */
#include "engine/ModMatrix.h"

#include "engine/ModSource.h"
#include "params/ModDestinations.h"

namespace tvl
{

float effectiveValue (int index, float plain, float normalised, float offset) noexcept
{
    if (offset == 0.0f)
        return plain;

    return paramSpecs()[(size_t) index].fromNormalised (normalised + offset);
}

void runModMatrix (const ParamValues& params, const float* sourceValues,
                   float* modOffsets, int* touched, int& touchedCount) noexcept
{
    for (int i = 0; i < touchedCount; ++i)
        modOffsets[touched[i]] = 0.0f;

    touchedCount = 0;

    const auto& destinations = modDestinations();
    const int numDestinations = (int) destinations.size();

    for (int slot = 0; slot < kNumModSlots; ++slot)
    {
        const int base = kModSlotBase + slot * kModSlotStride;
        const int src = (int) params[(size_t) base].load (std::memory_order_relaxed);
        const int dst = (int) params[(size_t) base + 1].load (std::memory_order_relaxed);

        // Index 0 on either side leaves the slot idle; the upper bounds keep a stray choice from
        // reading past the lists.
        if (src <= 0 || src >= kNumModSources || dst <= 0 || dst >= numDestinations)
            continue;

        const float amount = params[(size_t) base + 2].load (std::memory_order_relaxed);
        const int p = destinations[(size_t) dst];
        modOffsets[p] += sourceValues[src] * amount;
        // Two slots on one destination list it twice, which merely zeroes it twice; touched needs
        // room for kNumModSlots entries.
        touched[touchedCount++] = p;
    }
}

} // namespace tvl
