/*
 * Checks how a table handed to setUserTable reaches the processor's stored copy, the oscillator's
 * table choice and the engine. Each test sets a table on a slot, reads the stored copy and the
 * choice at once, and renders a block before it looks at the engine's table. Change messages are
 * counted by flushing structureChanged by hand while a listener is attached. The tests cover a
 * good table, an empty one and tables with a frame that must be refused.
 */
#include "ParameterAccess.h"
#include "ProcessorFixture.h"

#include "engine/wavetable/Wavetable.h"
#include "params/ParamBlocks.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    /** Prepares the processor and renders one short block, which hands the engine the tree's values. */
    void playOneBlock (TonvaleProcessor& processor)
    {
        processor.prepareToPlay (48000.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
    // Frame f holds f + 1 whole sine cycles, so the frames differ from one another and all samples
    // stay within -1..1. A table of 3 ends with a three-cycle frame.
    tvl::WavetableData sineTable (int numFrames)
    {
        tvl::WavetableData data;
        data.name = "Sines";

        for (int f = 0; f < numFrames; ++f)
        {
            std::vector<float> frame ((size_t) tvl::kFrameSize);

            for (int i = 0; i < tvl::kFrameSize; ++i)
                frame[(size_t) i] = std::sin (2.0f * juce::MathConstants<float>::pi * (float) ((f + 1) * i) / (float) tvl::kFrameSize);

            data.frames.push_back (std::move (frame));
        }

        return data;
    }

    // A change broadcaster merges messages sent before a dispatch into one callback, so a count of
    // 1 means at least one change was sent, and 0 means none was.
    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };
}

using UserTable = ProcessorFixture;

TEST_F (UserTable, TableWithFramesIsStoredPublishedAndSelected)
{
    for (int slot = 0; slot < tvl::kNumOscs; ++slot)
    {
        SCOPED_TRACE (slot);
        // Slot 0 gives "osc_a_table". The assertion ties that spelled-out identifier to the
        // computed index, which the other tests use alone.
        const int choice = tvl::findParam (std::string ("osc_") + (char) ('a' + slot) + "_table");
        ASSERT_EQ (choice, tvl::oscParam (slot, tvl::OscParam::table));

        CountingListener listener;
        processor->structureChanged.addChangeListener (&listener);

        processor->setUserTable (slot, sineTable (3));
        processor->structureChanged.dispatchPendingMessages();
        // The listener lives only for this pass of the loop, so it has to be detached before it
        // goes out of scope.
        processor->structureChanged.removeChangeListener (&listener);

        EXPECT_EQ (listener.count, 1);
        EXPECT_EQ (processor->userTables[(size_t) slot].name, "Sines");
        EXPECT_EQ (processor->userTables[(size_t) slot].frames.size(), 3u);
        EXPECT_EQ (rawValueAt (*processor, choice), (float) tvl::kUserTableChoice);
        // A normalised value of 1 is the top of the range, so the user table has to be the last
        // choice.
        EXPECT_EQ (parameterAt (*processor, choice).getValue(), 1.0f);

        // The engine reads parameters per block.
        playOneBlock (*processor);
        const tvl::Wavetable* table = processor->engine.tableFor (slot);
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->name, "Sines");
        EXPECT_EQ (table->frameCount, 3);
    }
}

TEST_F (UserTable, EmptyTableLeavesTheChoiceAndFallsBackToBuiltInTableZero)
{
    const int slot = 1;
    const int choice = tvl::oscParam (slot, tvl::OscParam::table);
    const float before = rawValueAt (*processor, choice);
    // If the user table were already chosen, an unchanged choice would prove nothing.
    ASSERT_NE (before, (float) tvl::kUserTableChoice);

    processor->setUserTable (slot, tvl::WavetableData {}, true);
    EXPECT_EQ (rawValueAt (*processor, choice), before);
    EXPECT_TRUE (processor->userTables[(size_t) slot].frames.empty());

    // A slot that selects its user table but has none plays built-in table 0.
    processor->setUserTable (slot, sineTable (1));
    processor->setUserTable (slot, tvl::WavetableData {});
    EXPECT_EQ (rawValueAt (*processor, choice), (float) tvl::kUserTableChoice);
    playOneBlock (*processor);
    // Compares addresses: the engine must play the bank's own table, not an equal copy.
    EXPECT_EQ (processor->engine.tableFor (slot), processor->engine.getBank().tables[0].get());
}

TEST_F (UserTable, TableWithAFrameThatCannotPlayIsRefusedAndTheOldOneKept)
{
    struct Case { const char* name; std::function<void (tvl::WavetableData&)> spoil; };
    // The faults fall in either frame, so checking just the first would miss some. 3.0e38f is
    // finite and needs a magnitude limit to be caught.
    const Case cases[] {
        { "empty frame", [] (auto& t) { t.frames[1].clear(); } },
        { "short frame", [] (auto& t) { t.frames[1].pop_back(); } },
        { "long frame", [] (auto& t) { t.frames[0].push_back (0.0f); } },
        { "NaN sample", [] (auto& t) { t.frames[1][7] = std::numeric_limits<float>::quiet_NaN(); } },
        { "infinite sample", [] (auto& t) { t.frames[0][2047] = -std::numeric_limits<float>::infinity(); } },
        { "huge sample", [] (auto& t) { t.frames[1][0] = 3.0e38f; } },
        { "sample just past the limit", [] (auto& t) { t.frames[0][100] = -1.0001e6f; } },
    };

    const int slot = 2;
    processor->setUserTable (slot, sineTable (1));
    playOneBlock (*processor);
    // The same address after every refusal shows that the engine's table was not replaced, even
    // though playOneBlock prepares the processor again.
    const tvl::Wavetable* kept = processor->engine.tableFor (slot);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh table for each case keeps the faults from adding up.
        auto spoilt = sineTable (2);
        spoilt.name = "Spoilt";
        c.spoil (spoilt);

        CountingListener listener;
        processor->structureChanged.addChangeListener (&listener);
        processor->setUserTable (slot, spoilt);
        processor->structureChanged.dispatchPendingMessages();
        processor->structureChanged.removeChangeListener (&listener);

        EXPECT_EQ (listener.count, 0);
        EXPECT_EQ (processor->userTables[(size_t) slot].name, "Sines");
        EXPECT_EQ (processor->userTables[(size_t) slot].frames.size(), 1u);
        playOneBlock (*processor);
        EXPECT_EQ (processor->engine.tableFor (slot), kept);
    }

    // The limit itself is a sane sample.
    auto loud = sineTable (1);
    loud.frames[0][5] = -1.0e6f;
    processor->setUserTable (slot, loud);
    EXPECT_EQ (processor->userTables[(size_t) slot].frames[0][5], -1.0e6f);
}
