#include "engine/fx/Chorus.h"

#include "FxModuleTesting.h"

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/dsp/SineApprox.h"

#include <gtest/gtest.h>

namespace
{
using namespace fxtest;
using tvl::FxField;

FxValues chorusValues (float rate, float depth, float mix)
{
    return fxValues ({ { FxField::cho_rate, rate }, { FxField::cho_depth, depth }, { FxField::cho_mix, mix } });
}

/** The chorus one sample at a time, straight from its definition. */
Stereo referenceChorus (Stereo s, float rate, float depth, float mix, float sampleRate)
{
    std::array<tvl::DelayLine, 2> lines;

    for (auto& line : lines)
        line.setSize (tvl::delayLineLength (0.05f, sampleRate));

    const float base = 0.011f * sampleRate, swing = depth * 0.006f * sampleRate;
    float phase = 0.0f;

    for (size_t i = 0; i < s.left.size(); ++i)
    {
        tvl::advanceLfoPhase (phase, rate / sampleRate);

        for (int c = 0; c < 2; ++c)
        {
            float& x = (c == 0 ? s.left : s.right)[i];
            const float sine = tvl::sinOfTurns (phase + (c == 0 ? 0.0f : 0.25f));
            lines[(size_t) c].push (x);
            const float tap1 = lines[(size_t) c].read ((0.5f * sine + 0.5f) * swing + base);
            const float tap2 = lines[(size_t) c].read ((0.5f * -sine + 0.5f) * swing + 1.37f * base);
            x = x + (0.5f * (tap1 + tap2) - x) * mix;
        }
    }

    return s;
}
} // namespace

TEST (Chorus, DepthZeroIsTwoFixedTapsAveragedWithoutDry)
{
    struct Case { float sampleRate; double tap1, tap2; };
    // 11 ms and 1.37 times that, read after the write, so one sample less behind the input.
    const Case cases[] = { { 48000.0f, 527.0, 722.36 }, { 44100.0f, 484.1, 663.587 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        const auto out = runFresh<tvl::Chorus> (impulsesOnBoth (2000, 2000), chorusValues (0.6f, 0.0f, 1.0f), c.sampleRate);

        EXPECT_EQ (out.left[0], 0.0f) << "mix 1 leaves no dry signal";

        for (const auto* channel : { &out.left, &out.right })
        {
            const auto echoes = echoesAfter (*channel, 0, 1999);
            ASSERT_EQ (echoes.size(), 2u);
            // The read position is rounded in single precision after it wraps to the line's end,
            // in steps of 0.00012 samples near 2400; each echo's two weights are rounded apart.
            EXPECT_NEAR (echoes[0].delay, c.tap1, 1.0e-3);
            EXPECT_NEAR (echoes[1].delay, c.tap2, 1.0e-3);
            EXPECT_NEAR (echoes[0].weight, 0.5, 2.0e-4);
            EXPECT_NEAR (echoes[1].weight, 0.5, 2.0e-4);
        }
    }
}

TEST (Chorus, TapsSweepSixMsTimesDepthInOppositePhase)
{
    for (float depth : { 1.0f, 0.5f })
    {
        SCOPED_TRACE (depth);
        const double swing = depth * 288.0;   // 6 ms at 48 kHz

        // At phase 0 the right channel is a quarter cycle ahead, at the top of its sine: tap 1 is
        // at its longest and tap 2, in opposite phase, at its shortest. At the slowest rate the
        // LFO moves 0.0003 of a cycle before the taps are read, shifting them by 0.002 samples.
        const auto start = runFresh<tvl::Chorus> (impulsesOnBoth (1100, 1100), chorusValues (0.05f, depth, 1.0f));
        const auto first = echoesAfter (start.right, 0, 1099);
        ASSERT_EQ (first.size(), 2u);
        const double tap1 = 527.0 + swing, tap2 = 722.36;
        EXPECT_NEAR (first[0].delay, std::min (tap1, tap2), 0.01);
        EXPECT_NEAR (first[1].delay, std::max (tap1, tap2), 0.01);

        // One LFO cycle at 0.25 Hz, an impulse every 1100 samples (past the longest tap).
        const auto out = runFresh<tvl::Chorus> (impulsesOnBoth (192000, 1100), chorusValues (0.25f, depth, 1.0f));

        double shortest = 1.0e9, longest = 0.0;

        for (const auto* channel : { &out.left, &out.right })
            for (size_t start = 0; start + 1100 <= channel->size(); start += 1100)
                for (const auto& e : echoesAfter (*channel, start, 1099))
                {
                    shortest = std::min (shortest, e.delay);
                    longest = std::max (longest, e.delay);
                }

        // Impulses 1100 samples apart catch each extreme within 0.0029 of a cycle, which misses
        // it by at most 0.03 samples.
        EXPECT_NEAR (shortest, 527.0, 0.05);
        EXPECT_NEAR (longest, 722.36 + swing, 0.05);
    }
}

TEST (Chorus, StagedPassesMatchTheDefinitionSampleBySample)
{
    // The module reads eight samples' taps at once before writing them: it must give the bits
    // of the plain definition, also at a rate so low that a block runs in several passes.
    for (float sampleRate : { 48000.0f, 4000.0f })
    {
        SCOPED_TRACE (sampleRate);
        const auto in = noise (6000, 21);
        const auto values = chorusValues (3.7f, 0.8f, 0.6f);
        EXPECT_EQ (runFresh<tvl::Chorus> (in, values, sampleRate, { 64, 13, 1, 40 }), referenceChorus (in, 3.7f, 0.8f, 0.6f, sampleRate));
    }
}

TEST (Chorus, MixZeroReturnsTheInput)
{
    const auto in = noise (9600, 1);
    EXPECT_EQ (runFresh<tvl::Chorus> (in, chorusValues (5.0f, 1.0f, 0.0f)), in);
}

TEST (Chorus, AnySplitIntoCallsGivesTheSameAudio)
{
    const auto in = noise (9600, 2);
    const auto values = chorusValues (3.0f, 0.8f, 0.7f);
    EXPECT_EQ (runFresh<tvl::Chorus> (in, values, 48000.0f, { 1, 64, 17, 5, 33 }), runFresh<tvl::Chorus> (in, values));
}
