#include "processor/SoundHandOver.h"

void SoundHandOver::beginLoad() noexcept
{
    loadCount.store (loadCount.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
}

void SoundHandOver::publish (tvl::Engine& engine, EngineSound newSound)
{
    {
        const juce::SpinLock::ScopedLockType scoped (lock);
        settle (engine);
        std::swap (sound, newSound);
        tablesTaken = false;
        waiting.store (true, std::memory_order_release);
    }

    loadCount.store (loadCount.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    // newSound, now the replaced one, releases its tables here on the message thread.
}

bool SoundHandOver::isLoadUnderWay() const noexcept
{
    return waiting.load (std::memory_order_acquire) || (loadCount.load (std::memory_order_acquire) & 1u) != 0;
}

bool SoundHandOver::readTree (const std::vector<std::atomic<float>*>& rawParams,
                              std::array<float, tvl::kNumParams>& values) const noexcept
{
    const auto before = loadCount.load (std::memory_order_acquire);

    // Read after the count: a sound published before the count was read is seen waiting here,
    // and the tree then already holds its values, which must not reach the engine before it.
    if ((before & 1u) != 0 || waiting.load (std::memory_order_acquire))
        return false;

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = rawParams[i]->load (std::memory_order_relaxed);

    std::atomic_thread_fence (std::memory_order_acquire);
    return loadCount.load (std::memory_order_relaxed) == before;
}

bool SoundHandOver::take (tvl::Engine& engine) noexcept
{
    if (! waiting.load (std::memory_order_acquire))
        return false;

    const juce::SpinLock::ScopedTryLockType scoped (lock);

    if (! scoped.isLocked())
        return false;

    for (int i = 0; i < tvl::kNumParams; ++i)
        engine.setParam (i, sound.values[(size_t) i]);

    // No render runs here, so the table switch never waits; the lock keeps the message thread's
    // own switches out.
    for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
        engine.setLfoTable (lfo, sound.lfoTables[(size_t) lfo].data());

    engine.setFxOrder (sound.order);

    // Only the pointers are published; settle hands the owners over on the message thread, so
    // no table is ever released here.
    for (size_t slot = 0; slot < sound.userTables.size(); ++slot)
        engine.lendUserTable ((int) slot, sound.userTables[slot].get());

    tablesTaken = true;
    waiting.store (false, std::memory_order_relaxed);
    return true;
}

void SoundHandOver::settle (tvl::Engine& engine)
{
    if (! tablesTaken)
        return;

    // The engine already plays these tables; this makes it their owner, and retires the ones
    // they replaced only now that no render can reach them any more.
    for (size_t slot = 0; slot < sound.userTables.size(); ++slot)
        engine.setUserTable ((int) slot, std::move (sound.userTables[slot]));

    tablesTaken = false;
}
