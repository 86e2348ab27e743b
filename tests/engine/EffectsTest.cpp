/*
 * Runs the whole effects rack and compares it with its input, with silence or with an equaliser
 * and compressor run by hand. A table of float values carries both the settings and the on
 * switches, and runBlocks passes it to the processor through a context while cutting the signal
 * into blocks. Because comparisons are exact, each test switches off modules that would disturb
 * its result. The rack has to be prepared with a sample rate before it gives sound.
 */
#include "engine/fx/Effects.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace
{
using tvl::FxField;
using tvl::FxModule;
using fxtest::FxValues;
using fxtest::Stereo;

// Settings under which both built modules change the signal strongly and order matters.
FxValues audibleFxValues()
{
    return fxtest::fxValues ({ { FxField::eq_low, 12.0f }, { FxField::eq_mid_freq, 2000.0f },
                               { FxField::eq_mid, -9.0f }, { FxField::eq_high, 6.0f },
                               { FxField::cmp_mode, 1.0f }, { FxField::cmp_amount, 1.0f },
                               { FxField::cmp_time, 0.2f }, { FxField::cmp_gain, 3.0f } });
}

void setAllSwitches (FxValues& values, float value)
{
    for (int m = 0; m < tvl::kNumFxModules; ++m)
        values[(size_t) tvl::fxModuleEnable ((FxModule) m)] = value;
}

// Only the equaliser and the compressor on, so the rack can be compared with a chain of the two.
FxValues equaliserAndCompressorOnly()
{
    // Switches everything off first, so the outcome does not hang on which modules the default
    // values turn on.
    auto values = audibleFxValues();
    setAllSwitches (values, 0.0f);
    values[(size_t) FxField::eq_on] = 1.0f;
    values[(size_t) FxField::cmp_on] = 1.0f;
    return values;
}

Stereo noise (int length, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-0.8f, 0.8f);
    Stereo s { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };

    for (size_t i = 0; i < s.left.size(); ++i)
    {
        // The right channel draws its own numbers and is scaled to 0.3 of the range, at most 0.24,
        // so mixing up or linking the channels differently shows in the output.
        s.left[i] = dist (rng);
        s.right[i] = dist (rng) * 0.3f;
    }

    return s;
}

// Cuts the signal into effect blocks of the given lengths (repeated), as the engine does.
template <typename Processor>
Stereo runBlocks (Processor& p, Stereo s, const FxValues& values, const std::vector<int>& blockLengths = { tvl::kFxBlock })
{
    tvl::FxContext ctx;
    // The context holds a bare pointer into the caller's table, which must therefore outlive the
    // run.
    ctx.fxValues = values.data();
    return fxtest::runBlocks (p, std::move (s), ctx, blockLengths);
}

// The built modules run on their own, in the order in which `order` lists them.
Stereo runStandalone (const tvl::FxOrder& order, const Stereo& input, const FxValues& values, float sampleRate)
{
    tvl::Equaliser eq;
    tvl::Compressor comp;
    eq.prepare (sampleRate);
    comp.prepare (sampleRate);

    // Gives the two modules the same process signature as the rack, so the runBlocks template
    // accepts either. It holds references, so the filters and the compressor keep their state from
    // block to block. Other module numbers in the order are skipped, and the chain itself looks at
    // no on switch.
    struct Chain
    {
        tvl::Equaliser& eq;
        tvl::Compressor& comp;
        const tvl::FxOrder& order;

        void process (float* l, float* r, int n, const tvl::FxContext& ctx)
        {
            for (int m : order)
            {
                if (m == (int) FxModule::eq)
                    eq.process (l, r, n, ctx);
                else if (m == (int) FxModule::compressor)
                    comp.process (l, r, n, ctx);
            }
        }
    } chain { eq, comp, order };

    return runBlocks (chain, input, values);
}
} // namespace

TEST (Effects, ConstructionState)
{
    tvl::Effects rack;
    EXPECT_EQ (rack.getOrder(), tvl::RackOrder::defaultOrder());
    // The rack reports a rate even before prepare has been called.
    EXPECT_EQ (rack.getSampleRate(), 48000.0f);
    EXPECT_FALSE (rack.fractureRepeating.load());
    EXPECT_EQ (rack.fractureStep.load(), 0);
}

TEST (Effects, ProcessBeforePrepareOutputsSilence)
{
    tvl::Effects rack;
    auto values = audibleFxValues();
    setAllSwitches (values, 1.0f);

    // An unprepared rack must overwrite its buffers with zeros, not leave the input in them, even
    // with every module switched on.
    const auto out = runBlocks (rack, noise (256, 1), values);
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float x) { return x == 0.0f; }));
}

TEST (Effects, EverySwitchOffLeavesTheSignalBitIdentical)
{
    tvl::Effects rack;
    rack.prepare (48000.0f);
    auto values = audibleFxValues();
    setAllSwitches (values, 0.0f);

    const auto in = noise (4800, 2);
    EXPECT_EQ (runBlocks (rack, in, values), in);
}

TEST (Effects, OnSwitchCountsFromExactlyHalf)
{
    struct Case { float eqSwitch; bool runs; };
    // The limit belongs to the on side: 0.5 runs the equaliser and 0.49 does not. Expecting the
    // untouched input for the off cases also requires the other modules to be off in the default
    // values.
    const Case cases[] = { { 0.5f, true }, { 0.49f, false }, { 1.0f, true }, { 0.0f, false } };
    const auto in = noise (1024, 3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.eqSwitch);
        tvl::Effects rack;
        rack.prepare (48000.0f);
        auto values = audibleFxValues();
        values[(size_t) FxField::eq_on] = c.eqSwitch;

        const auto out = runBlocks (rack, in, values);
        EXPECT_EQ (out == in, ! c.runs);
    }
}

TEST (Effects, ModulesRunInTheRackOrder)
{
    const auto values = equaliserAndCompressorOnly();
    const auto in = noise (9600, 4);

    std::vector<tvl::FxOrder> orders { tvl::RackOrder::defaultOrder() };
    auto reversed = tvl::RackOrder::defaultOrder();
    std::reverse (reversed.begin(), reversed.end());
    orders.push_back (reversed);

    std::mt19937 rng (5);
    for (int i = 0; i < 20; ++i)
    {
        auto shuffled = tvl::RackOrder::defaultOrder();
        std::shuffle (shuffled.begin(), shuffled.end(), rng);
        orders.push_back (shuffled);
    }

    // The name holds only while the default order places the equaliser before the compressor; the
    // reversed list then gives the opposite chain. If the default changes, these two must be
    // swapped.
    const auto eqFirst = runStandalone (tvl::RackOrder::defaultOrder(), in, values, 48000.0f);
    const auto compFirst = runStandalone (reversed, in, values, 48000.0f);
    ASSERT_NE (eqFirst, compFirst) << "the settings must make the order audible";

    for (const auto& order : orders)
    {
        SCOPED_TRACE (testing::PrintToString (order));
        tvl::Effects rack;
        rack.prepare (48000.0f);
        ASSERT_TRUE (rack.setOrder (order));

        // With the other ten modules off, only the relative position of these two can affect the
        // sound, so each of the 22 orders must match one of the two references exactly.
        const bool eqBeforeComp = std::find (order.begin(), order.end(), (int) FxModule::eq)
                                < std::find (order.begin(), order.end(), (int) FxModule::compressor);
        EXPECT_EQ (runBlocks (rack, in, values), eqBeforeComp ? eqFirst : compFirst);
    }
}

TEST (Effects, AnySplitIntoBlocksGivesTheSameAudio)
{
    auto values = audibleFxValues();
    setAllSwitches (values, 1.0f);
    // The phaser renews its coefficient and the resonator retunes at the start of every call, by design.
    values[(size_t) FxField::pha_on] = 0.0f;
    values[(size_t) FxField::res_on] = 0.0f;
    const auto in = noise (9600, 6);

    tvl::Effects whole;
    whole.prepare (48000.0f);
    const auto reference = runBlocks (whole, in, values);

    std::mt19937 rng (8);
    // Block lengths run from a single sample to a full effect block, the longest used here. The 97
    // lengths are repeated until the signal is used up.
    std::uniform_int_distribution<int> length (1, tvl::kFxBlock);
    std::vector<int> splits (97);
    for (auto& n : splits)
        n = length (rng);

    tvl::Effects split;
    split.prepare (48000.0f);
    EXPECT_EQ (runBlocks (split, in, values, splits), reference);
}

TEST (Effects, PrepareAtANewRateRedesignsTheEqualiser)
{
    const auto values = equaliserAndCompressorOnly();
    const auto in = noise (4800, 9);

    // Silence leaves the filter memories at zero, so only the coefficients can differ below.
    tvl::Effects rack;
    rack.prepare (48000.0f);
    // Running at 48 kHz first makes the equaliser design its filters for that rate, so the second
    // prepare has old coefficients to replace.
    runBlocks (rack, Stereo { std::vector<float> (640), std::vector<float> (640) }, values);
    rack.prepare (96000.0f);
    EXPECT_EQ (rack.getSampleRate(), 96000.0f);

    const auto out = runBlocks (rack, in, values);
    // The rack still has its default order here, so this list must place the equaliser and
    // compressor the same way round. The comparison with 48 kHz below shows that the rate is
    // audible in this signal; without it, leftover coefficients could go unnoticed.
    EXPECT_EQ (out, runStandalone ({ 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11 }, in, values, 96000.0f));
    EXPECT_NE (out, runStandalone ({ 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11 }, in, values, 48000.0f));
}

TEST (Effects, FractureDisplayIsClearedWhileTheFractureIsOff)
{
    tvl::Effects rack;
    rack.prepare (48000.0f);
    // Set by hand after prepare, so that only processing can clear them.
    rack.fractureRepeating.store (true);
    rack.fractureStep.store (7);

    auto values = fxtest::fxValues ({});
    values[(size_t) FxField::frc_on] = 0.0f;
    runBlocks (rack, noise (64, 10), values);

    EXPECT_FALSE (rack.fractureRepeating.load());
    // Only the repeating flag is cleared; the step keeps its last value.
    EXPECT_EQ (rack.fractureStep.load(), 7);
}
