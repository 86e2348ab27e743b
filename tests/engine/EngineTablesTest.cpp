#include "engine/Engine.h"
#include "params/ParamBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace tvl;

std::shared_ptr<const Wavetable> tableOfHarmonic (int harmonic)
{
    std::vector<float> cycle (256);
    for (size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = std::sin (6.2831853f * (float) harmonic * (float) i / (float) cycle.size());
    return Wavetable::fromCycles ("User", { cycle });
}

/** Renders 128-sample blocks on a thread of its own until stopped, as the audio thread does. */
class RenderingThread
{
public:
    explicit RenderingThread (Engine& engine) : thread ([this, &engine] { run (engine); }) {}
    ~RenderingThread() { stop(); }

    void stop()
    {
        done.store (true, std::memory_order_release);

        if (thread.joinable())
            thread.join();
    }

    int rendersDone() const { return renders.load (std::memory_order_acquire); }
    bool allFinite() const { return finite.load (std::memory_order_relaxed); }

private:
    void run (Engine& engine)
    {
        std::vector<float> left (128), right (128);

        while (! done.load (std::memory_order_acquire))
        {
            engine.render (left.data(), right.data(), (int) left.size());

            for (size_t i = 0; i < left.size(); ++i)
                if (! std::isfinite (left[i]) || ! std::isfinite (right[i]))
                    finite.store (false, std::memory_order_relaxed);

            renders.fetch_add (1, std::memory_order_release);
        }
    }

    std::atomic<bool> done { false };
    std::atomic<bool> finite { true };
    std::atomic<int> renders { 0 };
    std::thread thread;   // last, so it starts once the flags exist
};

TEST (EngineTables, ReplacedTablesAreReleasedAtOnceWhileNoRenderRuns)
{
    auto engine = std::make_unique<Engine>();
    engine->setParam (oscParam (0, OscParam::table), (float) kUserTableChoice);

    for (int slot = 0; slot < kNumOscs; ++slot)
        engine->setUserTable (slot, tableOfHarmonic (1));

    std::vector<std::weak_ptr<const Wavetable>> replaced;

    for (int i = 0; i < 17; ++i)
    {
        replaced.push_back (engine->getUserTable (i % kNumOscs));
        engine->setUserTable (i % kNumOscs, tableOfHarmonic (1 + i % 4));
        EXPECT_TRUE (replaced.back().expired()) << i;
    }

    EXPECT_TRUE (engine->getNumRetiredTables() == 0);

    engine->setUserTable (0, nullptr);
    EXPECT_EQ (engine->tableFor (0), engine->getBank().tables[0].get());
}

// Paced as a user's edits are, far slower than audio blocks: each replacement waits until a
// render that began after it has ended. Under ThreadSanitizer it also checks the hand-over.
TEST (EngineTables, HundredReplacementsOfALargeTableWhileRenderingLeaveAtMostTwoRetired)
{
    auto engine = std::make_unique<Engine>();
    engine->prepare (48000.0);
    engine->setParam (oscParam (0, OscParam::table), (float) kUserTableChoice);
    engine->setParam (oscParam (0, OscParam::pos), 0.5f);

    std::vector<std::vector<float>> cycles ((size_t) kMaxFrames, std::vector<float> ((size_t) kFrameSize));
    for (size_t f = 0; f < cycles.size(); ++f)
        for (size_t i = 0; i < cycles[f].size(); ++i)
            cycles[f][i] = std::sin (6.2831853f * (float) (1 + f % 7) * (float) i / (float) kFrameSize);

    // Each replacement hands over a copy of its own, about 23 MB, as a rebuilt table would be.
    const auto original = Wavetable::fromCycles ("Large", cycles);
    const auto copyOfOriginal = [&] { return std::make_shared<const Wavetable> (*original); };
    engine->setUserTable (0, copyOfOriginal());

    for (int note = 48; note < 52; ++note)
        engine->noteOn (note, 1.0f);

    RenderingThread audio (*engine);

    std::vector<std::weak_ptr<const Wavetable>> replaced;
    long mostAlive = 0;

    for (int i = 0; i < 100; ++i)
    {
        replaced.push_back (engine->getUserTable (0));
        engine->setUserTable (0, copyOfOriginal());

        const long alive = std::count_if (replaced.begin(), replaced.end(), [] (const auto& t) { return ! t.expired(); });
        mostAlive = std::max (mostAlive, alive);

        const int renderedBefore = audio.rendersDone();
        while (audio.rendersDone() < renderedBefore + 2)
            std::this_thread::yield();
    }

    audio.stop();
    EXPECT_TRUE (audio.allFinite());
    EXPECT_LE (mostAlive, 2);

    // With the audio stopped, the timer's call releases the last one too.
    engine->releaseRetiredTables();
    EXPECT_TRUE (engine->getNumRetiredTables() == 0);
    EXPECT_TRUE (std::all_of (replaced.begin(), replaced.end(), [] (const auto& t) { return t.expired(); }));
}

TEST (EngineTables, LfoTableSwitchesHalvesAndReadersSeeTheNewShape)
{
    auto engine = std::make_unique<Engine>();
    auto& table = engine->lfoTables[2];
    EXPECT_EQ (table.current()[0], -1.0f);
    EXPECT_EQ (table.current()[128], 1.0f);

    std::vector<float> values (kLfoTableSize, 0.25f);
    engine->setLfoTable (2, values.data());
    EXPECT_EQ (table.active.load(), 0);
    EXPECT_EQ (table.current()[7], 0.25f);

    values.assign (kLfoTableSize, -0.5f);
    engine->setLfoTable (2, values.data());
    EXPECT_EQ (table.active.load(), 1);
    EXPECT_EQ (table.current()[7], -0.5f);
}

// Run under ThreadSanitizer to check the hand-overs; unsanitized it still checks that the
// audio keeps rendering finite output while the tables change under it.
TEST (EngineTables, TablesReplacedWhileAnotherThreadRendersStayValid)
{
    auto engine = std::make_unique<Engine>();
    engine->prepare (48000.0);

    const auto set = [&] (const char* id, float v) { engine->setParam (findParam (id), v); };
    for (const char* osc : { "osc_a_table", "osc_b_table", "osc_c_table" })
        set (osc, (float) kUserTableChoice);
    set ("osc_b_on", 1.0f);
    set ("osc_c_on", 1.0f);

    // Every LFO custom, each driving a destination, so every render reads every drawn table.
    for (int j = 0; j < kNumLfos; ++j)
    {
        const std::string n = std::to_string (j + 1);
        set (("lfo" + n + "_shape").c_str(), (float) LfoShape::custom);
        set (("lfo" + n + "_rate").c_str(), 7.0f + (float) j);
        set (("mod" + n + "_src").c_str(), (float) ModSource::lfo1 + (float) j);
        set (("mod" + n + "_dst").c_str(), 1.0f + (float) j);
        set (("mod" + n + "_amt").c_str(), 0.3f);
    }

    for (int note = 48; note < 56; ++note)
        engine->noteOn (note, 1.0f);

    // Built beforehand and handed over as sole owner, so a table released too early is freed
    // while a render may still read it. The replacements come in one burst for the same reason.
    std::vector<std::shared_ptr<const Wavetable>> pool;
    for (int i = 0; i < 48; ++i)
        pool.push_back (tableOfHarmonic (1 + i % 5));

    RenderingThread audio (*engine);

    std::vector<float> shape (kLfoTableSize);

    for (int round = 0; round < 4000; ++round)
    {
        if (round == 1000)
            for (size_t i = 0; i < pool.size(); ++i)
                engine->setUserTable ((int) i % kNumOscs, std::move (pool[i]));

        for (int i = 0; i < kLfoTableSize; ++i)
            shape[(size_t) i] = std::sin ((float) (i + round) * 0.1f);

        engine->setLfoTable (round % 2, shape.data());
        (void) engine->tableFor (round % kNumOscs);
    }

    audio.stop();
    EXPECT_TRUE (audio.allFinite());
}

TEST (EngineTables, EveryEngineSharesTheOneBuiltInBank)
{
    // About 15 MB of tables: a second engine, such as an audition's, must not build its own.
    const auto first = std::make_unique<Engine>();
    const auto second = std::make_unique<Engine>();
    EXPECT_EQ (&first->getBank(), &second->getBank());
}

} // namespace
