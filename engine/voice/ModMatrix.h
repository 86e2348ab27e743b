#pragma once

#include "params/ParamSpec.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace tvl
{

/** The plain value of every parameter by parameter index. The audio thread writes them; the
    editor may read one at a time from the message thread, so each is an atomic used with
    relaxed order (a reader sees a value that was once current). */
using ParamValues = std::array<std::atomic<float>, kNumParams>;

/** The value parameter `index` takes under a non-zero offset: the record's
    `fromNormalised (normalised + offset)`, which clamps the sum into the range. Audio thread. */
float modulatedValue (int index, float normalised, float offset) noexcept;

/** The value parameter `index` takes under a modulation offset in normalised units: the plain
    value when the offset is exactly 0, else `modulatedValue`. Audio thread. */
inline float effectiveValue (int index, float plain, float normalised, float offset) noexcept
{
    return offset == 0.0f ? plain : modulatedValue (index, normalised, offset);
}

/** One live matrix slot: where it reads, the parameter index it writes and its amount. */
struct ModRoute
{
    int source = 0;       ///< a `ModSource` value, never `none`
    int param = 0;        ///< parameter index of the destination
    float amount = 0.0f;  ///< plain slot amount, -1..1
};

/** The live slots of the matrix in slot order. The slots are the same for every voice, so the
    engine reads them once per control step instead of once per voice. */
struct ModRoutes
{
    std::array<ModRoute, kNumModSlots> routes {};
    int count = 0;
    std::uint32_t sources = 0;   ///< bit (1 << source) set for every source a route reads
};

/** Reads the 32 slots into routes, keeping those with a source and a destination in the list,
    in slot order. Audio thread. */
void gatherModRoutes (const ParamValues& params, ModRoutes& routes) noexcept;

/** One matrix pass for one voice: clears the offsets the previous pass wrote (listed in
    touched), then adds source value times amount of every route into `modOffsets`, appending
    each destination to touched. No clamping happens here: the effective value clamps.
    sourceValues holds one value per `ModSource`. Audio thread. */
void applyModRoutes (const ModRoutes& routes, const float* sourceValues,
                     float* modOffsets, int* touched, int& touchedCount) noexcept;

/** `gatherModRoutes` then `applyModRoutes`: one pass of the 32-slot matrix straight from the
    parameters. Audio thread. */
void runModMatrix (const ParamValues& params, const float* sourceValues,
                   float* modOffsets, int* touched, int& touchedCount) noexcept;

} // namespace tvl
