/*
 * Passes LFO point lists to the processor and checks two results of each call: the normalised
 * points it stores and the table it samples from them for the engine. The case table covers
 * ordering, pinned ends, curves, jumps, non-finite input and out-of-range values; a second test
 * checks that other LFOs stay as they were.
 */
#include "ProcessorFixture.h"

#include <cmath>
#include <limits>

namespace
{
    using Point = TonvaleProcessor::LfoPoint;

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();

    // Entry i is the shape at x = i / 256, so entry 64 lies a quarter of the way through.
    struct Probe { int entry; float value; };

    struct Case
    {
        const char* name;
        std::vector<Point> input;
        std::vector<Point> stored;
        std::vector<Probe> probes;
    };

    // The shape that replaces input with fewer than two usable points.
    const std::vector<Point> triangle { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } };
    // The last entry stops short of the end: x = 255/256 is 0.9921875 of the way down the second
    // half, and 1 - 2 * 0.9921875 = -0.984375.
    const std::vector<Probe> triangleProbes { { 0, -1.0f }, { 64, 0.0f }, { 128, 1.0f }, { 192, 0.0f }, { 255, -0.984375f } };
}

using LfoShape = ProcessorFixture;

TEST_F (LfoShape, StoresNormalisedPointsAndHandsTheSampledTableToTheEngine)
{
    // A curve of 0.5 cubes the position: 0.25 gives 0.015625 and 0.5 gives 0.125. The negative
    // curve mirrors it, 1 - 0.5^3 = 0.875. At equal x the given order must survive sorting, so
    // entry 128 takes the second point's value. Non-finite points go first, and the three left are
    // sorted into the triangle.
    const Case cases[] {
        { "empty", {}, triangle, triangleProbes },
        { "single point", { { 0.4f, 0.7f, 0.2f } }, triangle, triangleProbes },
        { "ends pinned", { { 0.3f, 1.0f, 0.0f }, { 0.7f, -1.0f, 0.0f } },
          { { 0.0f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } }, { { 0, 1.0f }, { 128, 0.0f }, { 255, -0.9921875f } } },
        { "positive curve", { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.5f } },
          { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.5f } }, { { 64, 0.015625f }, { 128, 0.125f } } },
        { "negative curve", { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, -0.5f } },
          { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, -0.5f } }, { { 128, 0.875f } } },
        { "unsorted", { { 1.0f, -1.0f, 0.0f }, { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } }, triangle, triangleProbes },
        { "jump at equal x", { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } },
          { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } },
          { { 127, 0.0f }, { 128, 1.0f }, { 255, 1.0f } } },
        { "non-finite points dropped", { { kNaN, 5.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 0.2f, kInf, 0.0f }, { 1.0f, -1.0f, 0.0f },
                                         { 0.7f, 0.0f, kNaN }, { 0.0f, -1.0f, 0.0f } },
          triangle, triangleProbes },
        { "only non-finite points", { { kNaN, 0.0f, 0.0f }, { 0.5f, kNaN, 0.0f } }, triangle, triangleProbes },
        { "huge values limited to the ranges", { { 0.0f, 3.0e38f, 0.0f }, { 0.5f, -3.0e38f, 5.0f }, { 1.0f, 0.5f, -3.0e38f } },
          { { 0.0f, 1.0f, 0.0f }, { 0.5f, -1.0f, 1.0f }, { 1.0f, 0.5f, -1.0f } }, { { 0, 1.0f }, { 128, -1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One LFO serves all the cases, so each call must replace the previous points completely.
        const int lfo = 5;
        processor->setLfoPoints (lfo, c.input);

        const auto& stored = processor->lfoPoints[lfo];
        // Fatal, because the loop below indexes the expected points by the stored size.
        ASSERT_EQ (stored.size(), c.stored.size());

        for (size_t i = 0; i < stored.size(); ++i)
        {
            EXPECT_EQ (stored[i].x, c.stored[i].x) << i;
            EXPECT_EQ (stored[i].y, c.stored[i].y) << i;
            EXPECT_EQ (stored[i].curve, c.stored[i].curve) << i;
        }

        const float* table = processor->engine.lfoTables[lfo].current();

        for (const auto& probe : c.probes)
            EXPECT_FLOAT_EQ (table[probe.entry], probe.value) << "entry " << probe.entry;

        for (int i = 0; i < tvl::kLfoTableSize; ++i)
            ASSERT_TRUE (std::isfinite (table[i])) << i;
    }
}

TEST_F (LfoShape, TouchesOnlyItsOwnLfo)
{
    // A flat line at 1 differs from the triangle at entry 0, which starts at -1, and has two
    // points instead of three.
    processor->setLfoPoints (2, { { 0.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });

    for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
    {
        SCOPED_TRACE (lfo);
        const float* table = processor->engine.lfoTables[(size_t) lfo].current();
        EXPECT_EQ (table[0], lfo == 2 ? 1.0f : -1.0f);
        EXPECT_EQ (processor->lfoPoints[(size_t) lfo].size(), lfo == 2 ? 2u : 3u);
    }
}
