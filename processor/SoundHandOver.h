#pragma once

#include "engine/Engine.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** Everything the engine plays that a state or preset document decides, complete. */
struct EngineSound
{
    std::array<float, tvl::kNumParams> values {};   ///< plain values as the parameter tree holds them
    std::array<std::array<float, tvl::kLfoTableSize>, tvl::kNumLfos> lfoTables {};
    tvl::FxOrder order = tvl::RackOrder::defaultOrder();
    std::array<std::shared_ptr<const tvl::Wavetable>, tvl::kNumOscs> userTables;   ///< empty: no table
};

/**
    Hands a loaded sound from the message thread to the audio thread whole, so that no block
    renders some of the old sound's values beside some of the new one's.

    Writer, the message thread: `beginLoad` before it writes the parameter tree, `publish` with
    the complete sound after. Reader, the audio thread: it copies the tree only through
    `readTree`, which refuses a copy that a load may have overlapped, and takes a published sound
    with `take` between two renders, once its output has faded out.

    `loadCount` is a sequence count, odd while the tree is being written: the writer stores it
    relaxed and then fences (release) before the tree's writes, and stores it (release) after
    them; `readTree` loads it (acquire) before its copy and again after an acquire fence, so it
    accepts no copy that a load's writes overlapped. `waiting` is stored (release) under `lock`
    and loaded (acquire) by the audio thread, which enters `lock` only by trying it, and only
    while a sound waits.

    Every other change of the engine's LFO tables, user tables and effect order goes through
    `editWaiting`, so an edit made while a sound waits goes into that sound rather than being
    undone by it. `take` publishes a sound's user tables by pointer only; the message thread
    hands their ownership to the engine under the lock on its next call, so the audio thread
    never releases a table.
*/
class SoundHandOver
{
public:
    SoundHandOver() = default;

    /** Announces a load: from now on the audio thread neither copies the tree nor plays new
        values until the sound is published and taken. Message thread. */
    void beginLoad() noexcept;

    /** Makes sound the one the audio thread takes next, replacing one still waiting, and ends
        the load. Message thread; may release tables of the replaced sound. */
    void publish (tvl::Engine& engine, EngineSound sound);

    /** Calls edit (EngineSound&) on the waiting sound and returns true. Without one it returns
        false and the caller changes the engine itself: only the message thread publishes, so no
        sound can start waiting before the caller is done. Message thread. */
    template <typename Edit>
    bool editWaiting (tvl::Engine& engine, Edit&& edit)
    {
        const juce::SpinLock::ScopedLockType scoped (lock);
        settle (engine);

        if (! waiting.load (std::memory_order_relaxed))
            return false;

        edit (sound);
        return true;
    }

    /** True while a load writes the tree or its sound waits to be taken. Audio thread. */
    bool isLoadUnderWay() const noexcept;

    /** Copies every raw value into values and returns true when no load overlapped the copy
        and no sound waits; otherwise values must not be used. Audio thread. */
    bool readTree (const std::vector<std::atomic<float>*>& rawParams,
                   std::array<float, tvl::kNumParams>& values) const noexcept;

    /** When a sound waits and the lock is free, hands all of it to the engine and returns true.
        The sound's tables stay owned here until the message thread next takes the lock. Audio
        thread, between two renders (or the prepare step); never waits, never allocates. */
    bool take (tvl::Engine& engine) noexcept;

private:
    /** Gives the engine ownership of the user tables that take published. Lock held; message
        thread; allocates. */
    void settle (tvl::Engine& engine);

    // shared, see the class comment
    std::atomic<std::uint32_t> loadCount { 0 };
    std::atomic<bool> waiting { false };
    juce::SpinLock lock;

    // guarded by lock
    EngineSound sound;
    bool tablesTaken = false;   // take published the tables of sound, which the engine does not own yet

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundHandOver)
};
