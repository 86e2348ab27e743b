#include "engine/fx/Fracture.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
using tvl::FxField;

constexpr float kRate = 48000.0f;

struct FractureSettings
{
    float bpm = 120.0f;
    int grid = 1, repeat = 2;   // "1_8", "1_32"
    float chance = 0.5f, reverse = 0.3f, pitch = 0.3f, mix = 1.0f;
};

class FractureRun : public fxtest::ModuleRun<tvl::Fracture>
{
public:
    explicit FractureRun (const FractureSettings& s)
        : ModuleRun (fxtest::fxValues ({ { FxField::frc_grid, (float) s.grid }, { FxField::frc_repeat, (float) s.repeat },
                                         { FxField::frc_chance, s.chance }, { FxField::frc_reverse, s.reverse },
                                         { FxField::frc_pitch, s.pitch }, { FxField::frc_mix, s.mix } }),
                     kRate)
    {
        ctx.bpm = s.bpm;
    }

    // Processes the same signal on both channels in calls of blockLength samples; afterBlock
    // sees the index of each call's last sample.
    std::vector<float> process (std::vector<float> left, int blockLength = tvl::kFxBlock,
                                const std::function<void (size_t)>& afterBlock = {})
    {
        auto right = left;

        for (size_t b = 0; b < left.size(); b += (size_t) blockLength)
        {
            const int n = (int) std::min<size_t> ((size_t) blockLength, left.size() - b);
            module.process (left.data() + b, right.data() + b, n, ctx);

            if (afterBlock)
                afterBlock (b + (size_t) n - 1);
        }

        EXPECT_EQ (left, right);
        return left;
    }

    // Sample indices at which the step display advanced, one call per sample.
    std::vector<size_t> gridPoints (size_t length)
    {
        std::vector<size_t> points;
        int lastStep = module.getStep();

        process (std::vector<float> (length), 1, [&] (size_t i)
        {
            if (module.getStep() != lastStep)
            {
                EXPECT_EQ (module.getStep(), (lastStep + 1) % 16);
                points.push_back (i);
                lastStep = module.getStep();
            }
        });

        return points;
    }
};

std::vector<float> ramp (size_t length)
{
    std::vector<float> x (length);

    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) i;   // exact below 2^24

    return x;
}
} // namespace

TEST (Fracture, FreeRunningGridFallsEveryGridLengthWithoutDrift)
{
    struct Case { float bpm; int grid; double gridSamples; int count; };
    const Case cases[] = {
        { 120.0f, 0, 24000.0, 3 },
        { 120.0f, 1, 12000.0, 3 },     // the defaults: the first decision after 12000 samples
        { 120.0f, 2, 6000.0, 18 },     // past 16 steps: the display wraps
        { 0.0f, 0, 144000.0, 2 },      // tempo 0 counts as 20: three seconds, the longest cell
        { 10.0f, 0, 144000.0, 2 },
        { 140.0f, 2, 60.0f / 140.0f * kRate * 4.0f * 0.0625f, 40 },   // fractional: the remainder carries
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bpm << " bpm, grid " << c.grid);
        FractureRun run ({ c.bpm, c.grid, 2, 0.5f, 0.3f, 0.3f, 1.0f });
        const auto points = run.gridPoints ((size_t) (c.gridSamples * c.count) + 10);

        ASSERT_EQ (points.size(), (size_t) c.count);
        for (int k = 1; k <= c.count; ++k)
            EXPECT_EQ (points[(size_t) k - 1], (size_t) std::ceil (c.gridSamples * k - 1.0e-6) - 1) << k;
    }
}

TEST (Fracture, RepeatLoopsTheNewestSliceWithFadesAtBothEnds)
{
    // Chance 1 and no pitch: every cell loops the S samples recorded up to its grid point.
    struct Case { float bpm; int grid, repeat; bool reverse; size_t gridSamples, sliceSamples; };
    const Case cases[] = {
        { 120.0f, 1, 1, false, 12000, 6000 },
        { 120.0f, 2, 0, false, 6000, 6000 },    // a "1_8" slice is cut to the "1_16" grid
        { 120.0f, 1, 3, true, 12000, 1500 },    // backwards from the newest sample
        { 0.0f, 0, 0, false, 144000, 72000 },   // the longest slice, at 20 bpm
        { 6000.0f, 0, 3, false, 480, 64 },      // a 30-sample slice is raised to 64
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bpm << " bpm, grid " << c.grid << ", repeat " << c.repeat);
        FractureRun run ({ c.bpm, c.grid, c.repeat, 1.0f, c.reverse ? 1.0f : 0.0f, 0.0f, 1.0f });
        const size_t length = std::max<size_t> (3 * c.gridSamples, 40000);
        const auto in = fxtest::monoNoise (length, 4);
        const auto out = run.process (in);

        const double s = (double) c.sliceSamples;
        const size_t firstGrid = c.gridSamples - 1;

        // From 3000 samples after the first grid point on, the 3 ms gate has fully risen.
        for (size_t i = firstGrid + 3000; i < length; ++i)
        {
            const size_t grid = firstGrid + (i - firstGrid) / c.gridSamples * c.gridSamples;
            const double r = std::fmod ((double) (i - grid), s);
            const double fade = std::min ((s - r) / 96.0, std::min (r / 96.0, 1.0));
            const size_t pos = c.reverse ? (size_t) (s - 1.0 - r) : (size_t) r;
            const double expect = in[grid + 1 - c.sliceSamples + pos] * fade;

            // The gate stalls some dozens of float steps below 1, where its increment rounds
            // away; that lets up to 5e-6 of the dry signal through.
            ASSERT_NEAR (out[i], expect, 1.0e-5) << i;
        }
    }
}

TEST (Fracture, DecisionsDrawFromTheGeneratorInTheirFixedOrder)
{
    // Grid "1_4" at 120 bpm is 24000 samples (375 blocks), the slice "1_8" 12000. A ramp input
    // shows the playback speed and direction as the slope of the output.
    const FractureSettings settings { 120.0f, 0, 0, 0.5f, 0.5f, 0.5f, 1.0f };
    const size_t cell = 24000, cells = 40;

    struct Decision { bool active, reverse; double ratio; };
    std::vector<Decision> expected;
    tvl::Rng rng;

    for (size_t k = 0; k < cells; ++k)
    {
        Decision d { settings.chance > rng.uniform(), false, 1.0 };

        if (d.active)
        {
            d.reverse = settings.reverse > rng.uniform();

            if (settings.pitch > rng.uniform())
                d.ratio = std::pow (2.0, tvl::Fracture::intervals[rng.next() % 6] / 12.0);
        }

        expected.push_back (d);
    }

    const auto count = [&] (auto pred) { return std::count_if (expected.begin(), expected.end(), pred); };
    ASSERT_GT (count ([] (const Decision& d) { return ! d.active; }), 0);
    ASSERT_GT (count ([] (const Decision& d) { return d.active && d.reverse; }), 0);
    ASSERT_GT (count ([] (const Decision& d) { return d.active && d.ratio != 1.0; }), 0);

    FractureRun run (settings);
    std::vector<bool> repeating;
    const auto in = ramp (cell * cells + cell);
    const auto out = run.process (in, tvl::kFxBlock, [&] (size_t last)
    {
        if ((last + 1) % cell == 0)   // each cell's grid point is the last sample of a block
            repeating.push_back (run.module.isRepeating());
    });

    for (size_t k = 0; k < cells; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (repeating[k], expected[k].active);

        if (! expected[k].active)
            continue;

        // Inside the first pass, past the gate's rise and the loop's fades at any speed.
        const size_t grid = (k + 1) * cell - 1;
        const double slope = ((double) out[grid + 5900] - (double) out[grid + 3000]) / 2900.0;
        // Output values near 1e6 are rounded to 0.125, and the gate lets 5e-6 of the dry ramp through.
        EXPECT_NEAR (slope, expected[k].reverse ? -expected[k].ratio : expected[k].ratio, 1.0e-3);
    }
}

TEST (Fracture, DecisionsDependOnTheParametersOnlyAndRunsRepeatExactly)
{
    const FractureSettings settings { 120.0f, 2, 1, 0.5f, 0.5f, 0.5f, 0.7f };
    const auto in = fxtest::monoNoise (96000, 5);
    std::vector<bool> flags[3];

    FractureRun a (settings), b (settings), c (settings);
    const auto outA = a.process (in, tvl::kFxBlock, [&] (size_t) { flags[0].push_back (a.module.isRepeating()); });
    const auto outB = b.process (in, tvl::kFxBlock, [&] (size_t) { flags[1].push_back (b.module.isRepeating()); });
    c.process (ramp (96000), tvl::kFxBlock, [&] (size_t) { flags[2].push_back (c.module.isRepeating()); });

    EXPECT_EQ (outA, outB);
    EXPECT_NE (outA, in);
    EXPECT_EQ (flags[0], flags[2]) << "different audio, same decisions";
}

TEST (Fracture, ChanceZeroOrMixZeroLeavesTheSignalUntouched)
{
    struct Case { float chance, mix; };
    const Case cases[] = { { 0.0f, 1.0f }, { 1.0f, 0.0f } };
    const auto in = fxtest::monoNoise (48000, 6);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "chance " << c.chance << ", mix " << c.mix);
        FractureRun run ({ 120.0f, 2, 2, c.chance, 1.0f, 1.0f, c.mix });
        EXPECT_EQ (run.process (in), in);
    }
}

TEST (Fracture, PlayingHostPlacesTheGridOnItsBeat)
{
    // 120 bpm: a beat is 24000 samples and a "1_8" cell half a beat. Starting at beat 0.3, the
    // cells end at beats 0.5, 1.0, ...: grid points on the samples just before those. The half
    // sample of offset keeps the rounding of the beat away from the cell boundaries.
    FractureRun run ({ 120.0f, 1, 2, 0.5f, 0.3f, 0.3f, 1.0f });
    run.ctx.playing = true;
    std::vector<size_t> points;
    int lastStep = 0;
    std::vector<float> left (1), right (1);

    for (size_t i = 0; i < 40000; ++i)
    {
        run.ctx.beat = 0.3 + ((double) i + 0.5) / 24000.0;
        run.module.process (left.data(), right.data(), 1, run.ctx);

        if (run.module.getStep() != lastStep)
            points.push_back (i);

        lastStep = run.module.getStep();
    }

    EXPECT_EQ (points, (std::vector<size_t> { 4799, 16799, 28799 }));
}

TEST (Fracture, HostJumpIntoANewCellForcesAGridPointOnTheFirstSample)
{
    struct Case { double from, to; bool forced; };
    const Case cases[] = {
        { 0.45, 0.52, true },    // from late in a cell into the next one
        { 0.45, 1.02, true },    // skipping a whole cell
        { 0.05, 0.20, false },   // forward within the cell: the phase just follows
        { 0.20, 0.05, false },   // a short step back within the first half
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to);
        FractureRun run ({ 120.0f, 1, 2, 0.5f, 0.3f, 0.3f, 1.0f });
        run.ctx.playing = true;
        std::vector<float> left (64), right (64);

        run.ctx.beat = c.from;
        run.module.process (left.data(), right.data(), 64, run.ctx);
        const int before = run.module.getStep();

        run.ctx.beat = c.to;
        run.module.process (left.data(), right.data(), 1, run.ctx);
        EXPECT_EQ (run.module.getStep() != before, c.forced);
    }
}
