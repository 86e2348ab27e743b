#pragma once

#include "engine/wavetable/Wavetable.h"

#include <memory>
#include <vector>

namespace tvl
{

/** Number of built-in wavetables, the oscillators' table choices 0 to 4. */
inline constexpr int kNumBuiltinTables = 5;

/**
    The five built-in wavetables, computed from closed formulas: "Basic Shapes", "Harmonic
    Sweep", "Pulse Width", "Vowels" and "Sync Sweep", in table-choice order. Building it is
    costly (about 15 MB of tables), so one bank is built per process and shared read-only.
*/
class WavetableBank
{
public:
    /** Builds the five tables. Message thread; allocates. */
    WavetableBank();

    /** The table at `index` clamped to the bank. Audio thread (copies one shared pointer). */
    std::shared_ptr<const Wavetable> get (int index) const noexcept;

    std::vector<std::shared_ptr<const Wavetable>> tables;   ///< the built-in tables in choice order
};

} // namespace tvl
