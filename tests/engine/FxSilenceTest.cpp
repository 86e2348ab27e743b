#include "FxModuleTesting.h"

#include "engine/dsp/Silence.h"
#include "engine/fx/Chorus.h"
#include "engine/fx/Delay.h"
#include "engine/fx/Distortion.h"
#include "engine/fx/Flanger.h"
#include "engine/fx/FreqShifter.h"
#include "engine/fx/Hyper.h"
#include "engine/fx/Phaser.h"
#include "engine/fx/Reverb.h"

#include <gtest/gtest.h>

#include <cstring>

#if defined (__x86_64__)
 #include <xmmintrin.h>
#endif

namespace
{
using fxtest::FxValues;
using tvl::FxField;

// Denormals flushed, as the engine's callers do: without it a decaying tail can hang on a
// denormal for ever and never come to rest.
struct FlushDenormals
{
#if defined (__x86_64__)
    FlushDenormals() : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040); }
    ~FlushDenormals() { _mm_setcsr (saved); }
    unsigned saved;
#endif
};

struct Segment
{
    size_t length;
    bool sound;
};

// Silence, a burst, a silence long enough for the tail to die out, another burst and a short
// silence in which the tail still rings.
const Segment kSegments[] = { { 256, false }, { 3000, true }, { 240000, false }, { 1000, true }, { 256, false } };

/** Runs a module that may pass silence beside one that always processes, block by block, and
    requires the same bits throughout; returns how many blocks each segment passed. */
template <typename Module>
std::vector<int> passedBlocks (const FxValues& values)
{
    FlushDenormals flush;
    Module module, reference;

    for (auto* m : { &module, &reference })
    {
        m->prepare (48000.0f);
        m->reset();
    }

    tvl::FxContext ctx;
    ctx.fxValues = values.data();
    ctx.sampleRate = 48000.0f;

    std::vector<int> passed;
    unsigned seed = 1;

    for (const auto& segment : kSegments)
    {
        const auto input = segment.sound ? fxtest::noise (segment.length, seed++, 0.8f)
                                         : fxtest::Stereo { std::vector<float> (segment.length), std::vector<float> (segment.length) };
        passed.push_back (0);

        for (size_t b = 0; b < segment.length; b += tvl::kFxBlock)
        {
            const int n = (int) std::min<size_t> (tvl::kFxBlock, segment.length - b);
            std::array<float, tvl::kFxBlock> left, right, expectedLeft, expectedRight;
            std::copy_n (input.left.begin() + (long) b, n, left.begin());
            std::copy_n (input.right.begin() + (long) b, n, right.begin());
            expectedLeft = left;
            expectedRight = right;

            reference.process (expectedLeft.data(), expectedRight.data(), n, ctx);

            if (tvl::isSilence (left.data(), n) && tvl::isSilence (right.data(), n) && module.passSilence (n, ctx))
                ++passed.back();
            else
                module.process (left.data(), right.data(), n, ctx);

            const bool same = std::memcmp (left.data(), expectedLeft.data(), (size_t) n * sizeof (float)) == 0
                           && std::memcmp (right.data(), expectedRight.data(), (size_t) n * sizeof (float)) == 0;
            EXPECT_TRUE (same) << "sample " << b;

            if (! same)
                return passed;
        }
    }

    return passed;
}

TEST (FxSilence, ModulesAtRestPassSilenceWithTheSameOutput)
{
    // Passing silence must leave the module in the state processing would have left it in,
    // which the bursts after each silence check. Counts are 64-sample blocks per segment: the
    // first silence passes whole (4 blocks), a burst never. After a burst the lines must empty
    // first; the distortion's tone filter may settle on a tiny constant instead of 0 (its step
    // flushes to 0) and the delay's echoes ring for tens of seconds, so their tails are not counted.
    struct Case { const char* name; std::vector<int> (*run) (); bool tailCounted; };
    const Case cases[] = {
        { "reverb", [] { return passedBlocks<tvl::Reverb> (fxtest::fxValues ({ { FxField::rev_decay, 0.2f } })); }, true },
        { "hyper", [] { return passedBlocks<tvl::Hyper> (fxtest::fxValues ({})); }, true },
        { "chorus", [] { return passedBlocks<tvl::Chorus> (fxtest::fxValues ({})); }, true },
        { "flanger", [] { return passedBlocks<tvl::Flanger> (fxtest::fxValues ({})); }, true },
        { "flanger, negative feedback", [] { return passedBlocks<tvl::Flanger> (fxtest::fxValues ({ { FxField::fla_feedback, -0.9f } })); }, true },
        { "phaser", [] { return passedBlocks<tvl::Phaser> (fxtest::fxValues ({})); }, true },
        { "frequency shifter", [] { return passedBlocks<tvl::FreqShifter> (fxtest::fxValues ({ { FxField::fsh_feedback, 0.5f } })); }, true },
        { "frequency shifter, down", [] { return passedBlocks<tvl::FreqShifter> (fxtest::fxValues ({ { FxField::fsh_shift, -300.0f } })); }, true },
        { "delay", [] { return passedBlocks<tvl::Delay> (fxtest::fxValues ({})); }, false },
        { "delay, ping-pong", [] { return passedBlocks<tvl::Delay> (fxtest::fxValues ({ { FxField::dly_pingpong, 1.0f } })); }, false },
        { "distortion soft", [] { return passedBlocks<tvl::Distortion> (fxtest::fxValues ({})); }, false },
        { "distortion tube", [] { return passedBlocks<tvl::Distortion> (fxtest::fxValues ({ { FxField::dist_mode, (float) tvl::DistMode::tube } })); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto passed = c.run();
        ASSERT_EQ (passed.size(), std::size (kSegments));
        EXPECT_EQ (passed[0], 4);
        EXPECT_EQ (passed[1], 0);
        EXPECT_EQ (passed[3], 0);

        if (c.tailCounted)
        {
            EXPECT_GT (passed[2], 0);
            EXPECT_EQ (passed[4], 0);   // 256 samples after a burst the lines still hold it
        }
    }
}

TEST (FxSilence, CrushingDistortionAlwaysRuns)
{
    // The crusher's hold counter moves with every sample, so it never passes.
    const auto passed = passedBlocks<tvl::Distortion> (fxtest::fxValues ({ { FxField::dist_mode, (float) tvl::DistMode::crush } }));
    EXPECT_EQ (passed, std::vector<int> (std::size (kSegments), 0));
}

TEST (FxSilence, DelayLineSilenceFollowsItsPushes)
{
    tvl::DelayLine line;
    line.setSize (5);
    EXPECT_TRUE (line.isSilent());

    line.push (-0.0f);   // a negative zero is not silence to a module that keeps signs
    EXPECT_FALSE (line.isSilent());

    for (int i = 0; i < 4; ++i)
        line.push (0.0f);
    EXPECT_FALSE (line.isSilent());

    line.push (0.0f);
    EXPECT_TRUE (line.isSilent());

    line.pushSilence (7);
    EXPECT_EQ (line.getWritePosition(), (6 + 7) % 5);
    line.push (0.25f);
    EXPECT_EQ (line.read (1.0f), 0.25f);
    line.clear();
    EXPECT_TRUE (line.isSilent());
}
} // namespace
