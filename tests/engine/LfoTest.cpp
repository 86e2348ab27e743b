#include "engine/EngineConstants.h"
#include "engine/voice/Lfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using tvl::LfoShape;

constexpr float kRate = 48000.0f;

// A drawn table whose point i is i / 256, so interpolation is easy to predict.
std::array<float, tvl::kLfoTableSize> rampTable()
{
    std::array<float, tvl::kLfoTableSize> table {};
    for (int i = 0; i < tvl::kLfoTableSize; ++i)
        table[(size_t) i] = (float) i / (float) tvl::kLfoTableSize;
    return table;
}
}

TEST (Lfo, ShapesFollowTheirFormulas)
{
    const auto table = rampTable();
    struct Case { LfoShape shape; float phase; const float* table; float expected; };
    const Case cases[] = {
        { LfoShape::sine, 0.0f, nullptr, 0.0f },
        { LfoShape::sine, 0.25f, nullptr, 1.0f },
        { LfoShape::sine, 0.75f, nullptr, -1.0f },
        { LfoShape::triangle, 0.0f, nullptr, 0.0f },        // starts at 0, rising
        { LfoShape::triangle, 0.125f, nullptr, 0.5f },
        { LfoShape::triangle, 0.25f, nullptr, 1.0f },
        { LfoShape::triangle, 0.5f, nullptr, 0.0f },
        { LfoShape::triangle, 0.75f, nullptr, -1.0f },
        { LfoShape::triangle, 0.9f, nullptr, -0.4f },
        { LfoShape::saw_up, 0.0f, nullptr, -1.0f },
        { LfoShape::saw_up, 0.75f, nullptr, 0.5f },
        { LfoShape::saw_down, 0.0f, nullptr, 1.0f },
        { LfoShape::saw_down, 0.75f, nullptr, -0.5f },
        { LfoShape::square, 0.0f, nullptr, 1.0f },          // high for the first half
        { LfoShape::square, 0.4999f, nullptr, 1.0f },
        { LfoShape::square, 0.5f, nullptr, -1.0f },
        { LfoShape::sample_hold, 0.3f, nullptr, 0.25f },    // the held value, whatever the phase
        { LfoShape::custom, 0.5f, table.data(), 0.5f },
        { LfoShape::custom, 10.5f / 256.0f, table.data(), 10.5f / 256.0f },
        { LfoShape::custom, 255.5f / 256.0f, table.data(), 255.0f / 512.0f },  // halfway back to point 0
        { LfoShape::custom, 0.5f, nullptr, 0.0f },          // no table yet
        { static_cast<LfoShape> (7), 0.3f, nullptr, 0.0f },
        { static_cast<LfoShape> (-1), 0.3f, nullptr, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "shape " << (int) c.shape << " phase " << c.phase);
        // sin in single precision at pi and its multiples: within a few float steps of the exact value.
        EXPECT_NEAR (tvl::lfoShapeValue (c.shape, c.phase, 0.25f, c.table), c.expected, 1.0e-6f);
    }
}

TEST (Lfo, AdvanceMovesThePhaseByRateTimesSamples)
{
    // 3 Hz for 16 samples at 48 kHz is 0.001 of a cycle per step.
    tvl::Lfo lfo;
    tvl::Rng rng;

    for (int step = 1; step <= 500; ++step)
    {
        const float value = lfo.advance (LfoShape::triangle, 3.0f, 16, kRate, rng, nullptr, false);
        ASSERT_NEAR (lfo.phase, 0.001f * (float) step, 1.0e-5f) << step;  // float sum of 500 steps
        ASSERT_EQ (value, lfo.output);
        ASSERT_EQ (value, tvl::lfoShapeValue (LfoShape::triangle, lfo.phase, lfo.heldValue, nullptr));
    }

    EXPECT_EQ (lfo.shape, LfoShape::triangle);
}

TEST (Lfo, SyncedRateIsOneCyclePerDivision)
{
    struct Case { float bpm, divisionWholeNotes, expectedHz; };
    const Case cases[] = {
        { 120.0f, 0.25f, 2.0f },       // a quarter note at 120 bpm lasts 0.5 s
        { 120.0f, 1.0f, 0.5f },        // one bar
        { 90.0f, 8.0f, 0.046875f },    // eight bars
        { 120.0f, 0.1875f, 8.0f / 3.0f },  // dotted eighth
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bpm << " bpm, " << c.divisionWholeNotes);
        EXPECT_FLOAT_EQ (tvl::lfoSyncRateHz (c.bpm, c.divisionWholeNotes), c.expectedHz);
    }
}

TEST (Lfo, EveryWrapDrawsANewHeldValueWhateverTheShape)
{
    for (auto shape : { LfoShape::sine, LfoShape::sample_hold })
    {
        SCOPED_TRACE ((int) shape);
        tvl::Lfo lfo;
        tvl::Rng rng (99);
        tvl::Rng expectedDraws (99);
        float held = lfo.heldValue;
        int wraps = 0;

        // 46.875 Hz moves exactly 1/64 of a cycle per step: a wrap every 64 steps.
        for (int step = 0; step < 640; ++step)
        {
            const float before = lfo.phase;
            lfo.advance (shape, 46.875f, 16, kRate, rng, nullptr, false);

            if (lfo.phase < before)
            {
                held = expectedDraws.bipolar();
                ++wraps;
            }

            ASSERT_EQ (lfo.heldValue, held) << step;
            ASSERT_GE (lfo.phase, 0.0f);
            ASSERT_LT (lfo.phase, 1.0f);

            if (shape == LfoShape::sample_hold)
            {
                ASSERT_EQ (lfo.output, held) << step;
            }
        }

        EXPECT_EQ (wraps, 10);
    }
}

TEST (Lfo, OneShotHoldsItsEndValue)
{
    tvl::Lfo lfo;
    tvl::Rng rng (5);
    tvl::Rng untouched (5);
    float previous = lfo.advance (LfoShape::saw_up, 10.0f, 16, kRate, rng, nullptr, true);
    // Tolerances of 1e-6 here cover the rounding of one phase step and of 2p - 1 near 1.
    EXPECT_NEAR (previous, -1.0f + 2.0f * 160.0f / kRate, 1.0e-6f);  // rises from -1

    // Rises through one cycle, then parks at phase 0.9999 for good.
    for (int step = 0; step < 400; ++step)
    {
        const float value = lfo.advance (LfoShape::saw_up, 10.0f, 16, kRate, rng, nullptr, true);

        if (lfo.finished)
        {
            ASSERT_EQ (value, 2.0f * 0.9999f - 1.0f) << step;
        }
        else
        {
            ASSERT_GT (value, previous) << step;
        }

        previous = value;
    }

    EXPECT_TRUE (lfo.finished);
    EXPECT_EQ (lfo.phase, 0.9999f);
    EXPECT_NEAR (lfo.output, 0.9998f, 1.0e-6f);
    EXPECT_EQ (rng.next(), untouched.next());  // reaching the end draws nothing

    // Finished, it ignores the rate but still follows a change of shape.
    EXPECT_NEAR (lfo.advance (LfoShape::saw_down, 10.0f, 16, kRate, rng, nullptr, true), -0.9998f, 1.0e-6f);
}

TEST (Lfo, RestartSetsThePhaseAndDrawsAHeldValue)
{
    const auto table = rampTable();
    struct Case { LfoShape storedShape; float startPhase; bool heldIsOutput; float expected; };
    const Case cases[] = {
        { LfoShape::triangle, 0.25f, false, 1.0f },
        { LfoShape::saw_down, 0.0f, false, 1.0f },
        { LfoShape::sample_hold, 0.6f, true, 0.0f },
        { LfoShape::custom, 0.5f, false, 0.0f },  // the table only comes with the next advance
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.storedShape);
        tvl::Lfo lfo;
        tvl::Rng rng (3);
        lfo.advance (c.storedShape, 10.0f, 16, kRate, rng, table.data(), true);
        lfo.finished = true;

        tvl::Rng expectedDraw = rng;
        lfo.restart (c.startPhase, rng);

        EXPECT_FALSE (lfo.finished);
        EXPECT_EQ (lfo.phase, c.startPhase);
        EXPECT_EQ (lfo.heldValue, expectedDraw.bipolar());
        EXPECT_EQ (lfo.output, c.heldIsOutput ? lfo.heldValue : c.expected);
    }
}

TEST (Lfo, AdvancingAVoicesLfosTogetherMatchesOneByOneAndStaleOutputsCatchUp)
{
    // Random shapes, rates, one-shots and wanted masks; the reference advances each LFO on its
    // own. Evaluated outputs must match at once, stale ones once evaluated, and the generator
    // must be drawn in the same order.
    const auto table = rampTable();
    tvl::Rng settingsRng (17), rng (8), referenceRng (8);
    std::array<tvl::Lfo, tvl::kNumLfos> lfos {}, reference {};

    for (int step = 0; step < 2000; ++step)
    {
        std::array<tvl::LfoSettings, tvl::kNumLfos> settings {};
        std::array<float, tvl::kNumLfos> rates {};
        const int n = 1 + (int) (settingsRng.uniform() * 16.0f);

        for (size_t j = 0; j < settings.size(); ++j)
        {
            auto& s = settings[j];
            s.shape = (LfoShape) (int) (settingsRng.uniform() * 7.0f);
            s.table = s.shape == LfoShape::custom ? table.data() : nullptr;
            s.oneShot = settingsRng.uniform() < 0.1f;
            rates[j] = 40.0f * settingsRng.uniform();
            s.phaseStep = rates[j] * (float) n / kRate;
        }

        const auto wanted = (std::uint32_t) (settingsRng.uniform() * 256.0f);
        tvl::advanceLfos (lfos, settings, wanted, rng);

        for (size_t j = 0; j < reference.size(); ++j)
        {
            const auto& s = settings[j];
            reference[j].advance (s.shape, rates[j], n, kRate, referenceRng, s.table, s.oneShot);
        }

        ASSERT_EQ (rng.next(), referenceRng.next()) << step;

        for (size_t j = 0; j < lfos.size(); ++j)
        {
            ASSERT_EQ (lfos[j].phase, reference[j].phase) << step << ":" << j;
            ASSERT_EQ (lfos[j].heldValue, reference[j].heldValue) << step << ":" << j;
            ASSERT_EQ (lfos[j].outputStale, ((wanted >> j) & 1u) == 0) << step << ":" << j;

            if (step % 3 == 0 && lfos[j].outputStale)
                lfos[j].evaluate (settings[j].table);

            if (! lfos[j].outputStale)
            {
                ASSERT_EQ (lfos[j].output, reference[j].output) << step << ":" << j;
            }
        }

        if (step % 500 == 0)
            for (size_t j = 0; j < lfos.size(); ++j)
            {
                lfos[j].restart (0.5f, rng);
                reference[j].restart (0.5f, referenceRng);
            }
    }
}
