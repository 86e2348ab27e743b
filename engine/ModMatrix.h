#pragma once

#include "params/ParamSpec.h"

#include <array>
#include <atomic>

namespace tvl
{

/** The plain value of every parameter by parameter index. The audio thread writes them; the
    editor may read one at a time from the message thread, so each is an atomic used with
    relaxed order (a reader sees a value that was once current). */
using ParamValues = std::array<std::atomic<float>, kNumParams>;

/** The value parameter `index` takes under a modulation offset in normalised units: the plain
    value when the offset is exactly 0, else the record's `fromNormalised (normalised + offset)`,
    which clamps the sum into the range. Audio thread. */
float effectiveValue (int index, float plain, float normalised, float offset) noexcept;

/**
    One pass of the 32-slot modulation matrix for one voice. Clears the offsets that the previous
    pass wrote (listed in touched), then adds source value times amount of every slot with a
    source and a destination in the list into `modOffsets`, appending each destination to
    touched. No clamping happens here: the effective value clamps. sourceValues holds one value
    per `ModSource`. Audio thread.
*/
void runModMatrix (const ParamValues& params, const float* sourceValues,
                   float* modOffsets, int* touched, int& touchedCount) noexcept;

} // namespace tvl
