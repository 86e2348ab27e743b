#include "engine/Engine.h"

#include "params/ParamBlocks.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace tvl
{

bool Engine::renderHasEndedSince (std::uint64_t renderCount) const noexcept
{
    // An even count means no render was running when it was noted; an odd one names a render
    // that has ended once the counter has moved on.
    return (renderCount & 1u) == 0 || renderCounter.load (std::memory_order_seq_cst) != renderCount;
}

const Wavetable* Engine::tableFor (int osc) const noexcept
{
    int choice = (int) param (oscParam (osc, OscParam::table));

    if (choice == kUserTableChoice)
    {
        if (const auto* user = userTablePtrs[(size_t) osc].load (std::memory_order_seq_cst))
            return user;

        choice = 0;
    }

    // The raw pointer, not a shared_ptr copy: the bank keeps its tables alive for the process.
    return bank->tables[(size_t) std::clamp (choice, 0, (int) bank->tables.size() - 1)].get();
}

void Engine::lendUserTable (int slot, const Wavetable* table) noexcept
{
    userTablePtrs[(size_t) slot].store (table, std::memory_order_seq_cst);
}

void Engine::setUserTable (int slot, std::shared_ptr<const Wavetable> table)
{
    auto previous = std::move (userTableRefs[(size_t) slot]);
    userTableRefs[(size_t) slot] = std::move (table);
    userTablePtrs[(size_t) slot].store (userTableRefs[(size_t) slot].get(), std::memory_order_seq_cst);

    // Noted after the new pointer is visible: only a render running now can still hold the old one.
    if (previous != nullptr)
        retiredTables.push_back ({ std::move (previous), renderCounter.load (std::memory_order_seq_cst) });

    releaseRetiredTables();
}

void Engine::releaseRetiredTables()
{
    // A 256-frame table holds about 23 MB, so none waits longer than the render that may read it.
    std::erase_if (retiredTables, [this] (const RetiredTable& r) { return renderHasEndedSince (r.renderCountAtRetire); });
}

void Engine::setLfoTable (int lfo, const float* values)
{
    auto& table = lfoTables[(size_t) lfo];

    while (! renderHasEndedSince (lfoSwitchCounts[(size_t) lfo]))
        std::this_thread::yield();

    const int inactive = 1 - table.active.load (std::memory_order_relaxed);
    std::memcpy (table.halves[inactive], values, sizeof (float) * kLfoTableSize);
    table.active.store (inactive, std::memory_order_seq_cst);
    lfoSwitchCounts[(size_t) lfo] = renderCounter.load (std::memory_order_seq_cst);
}

} // namespace tvl
