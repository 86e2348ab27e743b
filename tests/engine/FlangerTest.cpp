#include "engine/fx/Flanger.h"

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

FxValues flangerValues (float rate, float depth, float feedback, float mix)
{
    return fxValues ({ { FxField::fla_rate, rate }, { FxField::fla_depth, depth },
                       { FxField::fla_feedback, feedback }, { FxField::fla_mix, mix } });
}

/** The flanger one sample at a time, straight from its definition. */
Stereo referenceFlanger (Stereo s, float rate, float depth, float feedback, float mix, float sampleRate)
{
    std::array<tvl::DelayLine, 2> lines;

    for (auto& line : lines)
        line.setSize (tvl::delayLineLength (0.02f, sampleRate));

    const float swing = depth * 0.006f * sampleRate, minDelay = 0.0005f * sampleRate;
    float phase = 0.0f;

    for (size_t i = 0; i < s.left.size(); ++i)
    {
        tvl::advanceLfoPhase (phase, rate / sampleRate);

        for (int c = 0; c < 2; ++c)
        {
            float& x = (c == 0 ? s.left : s.right)[i];
            const float cosine = tvl::sinOfTurns (phase + (c == 0 ? 0.25f : 0.5f));
            const float tap = lines[(size_t) c].read ((0.5f - 0.5f * cosine) * swing + minDelay + 1.0f);
            lines[(size_t) c].push (tvl::fastTanh (feedback * tap + x));
            x = x + (0.5f * (tap + x) - x) * mix;
        }
    }

    return s;
}
} // namespace

TEST (Flanger, StagedPassesMatchTheDefinitionSampleBySample)
{
    // The module reads eight samples' taps at once before writing them and saturates them side
    // by side: it must give the bits of the plain definition, at 48 kHz (passes of 24 samples)
    // and at a rate where a pass is a single sample.
    for (float sampleRate : { 48000.0f, 1500.0f })
    {
        SCOPED_TRACE (sampleRate);
        const auto in = noise (6000, 22);
        const auto values = flangerValues (4.1f, 0.9f, -0.93f, 0.7f);
        EXPECT_EQ (runFresh<tvl::Flanger> (in, values, sampleRate, { 64, 13, 1, 40 }),
                   referenceFlanger (in, 4.1f, 0.9f, -0.93f, 0.7f, sampleRate));
    }
}

TEST (Flanger, DepthZeroIsAFixedCombWithSaturatedFeedback)
{
    struct Case { float sampleRate, feedback; double delay; };
    // 0.5 ms plus one sample, read before the write.
    const Case cases[] = {
        { 48000.0f, 0.0f, 25.0 },
        { 48000.0f, 0.95f, 25.0 },
        { 48000.0f, -0.95f, 25.0 },
        { 44100.0f, 0.0f, 23.05 },   // a fractional delay spreads echoes that tanh then bends
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, feedback " << c.feedback);
        const float height = 0.5f;
        const auto out = runFresh<tvl::Flanger> (impulsesOnBoth (200, 200, height), flangerValues (1.0f, 0.0f, c.feedback, 1.0f), c.sampleRate);

        EXPECT_FLOAT_EQ (out.left[0], 0.5f * height) << "the dry half of the average";

        // Each pass round the loop is saturated: tanh(input), then tanh(feedback * previous).
        std::vector<double> loop { std::tanh ((double) height) };
        for (int k = 1; k < 3; ++k)
            loop.push_back (std::tanh (c.feedback * loop.back()));

        for (const auto* channel : { &out.left, &out.right })
        {
            const auto echoes = echoesAfter (*channel, 0, (size_t) (3.5 * c.delay));
            ASSERT_EQ (echoes.size(), c.feedback == 0.0f ? 1u : 3u);

            for (size_t k = 0; k < echoes.size(); ++k)
            {
                SCOPED_TRACE (k);
                // 0.0005 sr rounds 2e-6 off whole samples, and a read position that wraps to the
                // line's end is rounded in steps of 6e-5 samples.
                EXPECT_NEAR (echoes[k].delay, (double) (k + 1) * c.delay, 1.0e-4);
                EXPECT_NEAR (echoes[k].weight, 0.5 * loop[k], 1.0e-4);
            }
        }
    }
}

TEST (Flanger, DelaySweepsFromHalfAMillisecondUpBySixTimesDepth)
{
    for (float depth : { 1.0f, 0.5f })
    {
        SCOPED_TRACE (depth);
        const double shortest = 25.0, longest = 25.0 + depth * 288.0;   // 0.5 and 0.5 + 6 depth ms, plus one sample

        // At the slowest rate the LFO barely moves before the first echo: the left channel starts
        // at the bottom of its raised cosine, the right a quarter cycle ahead, halfway up.
        const auto start = runFresh<tvl::Flanger> (impulsesOnBoth (400, 400), flangerValues (0.02f, depth, 0.0f, 1.0f));
        // The right's delay moves 0.38 depth samples per 1000 samples there.
        EXPECT_NEAR (echoesAfter (start.left, 0, 399).at (0).delay, shortest, 0.01);
        EXPECT_NEAR (echoesAfter (start.right, 0, 399).at (0).delay, 0.5 * (shortest + longest), 0.1);

        // One cycle at 0.25 Hz with an impulse every 400 samples.
        const auto out = runFresh<tvl::Flanger> (impulsesOnBoth (192000, 400), flangerValues (0.25f, depth, 0.0f, 1.0f));
        double low = 1.0e9, high = 0.0;

        for (const auto* channel : { &out.left, &out.right })
            for (size_t i = 0; i + 400 <= channel->size(); i += 400)
                for (const auto& e : echoesAfter (*channel, i, 399))
                {
                    low = std::min (low, e.delay);
                    high = std::max (high, e.delay);
                }

        // Impulses 400 samples apart catch each extreme within 0.001 of a cycle (under 0.01 samples).
        EXPECT_NEAR (low, shortest, 0.02);
        EXPECT_NEAR (high, longest, 0.02);
    }
}

TEST (Flanger, ConstantInputSettlesAtTheLoopsFixedPoint)
{
    for (float feedback : { 0.95f, -0.95f, 0.0f })
    {
        SCOPED_TRACE (feedback);
        const float x = 0.8f;

        // Once the whole line holds one value y, the sweep no longer matters: y = tanh(fb y + x).
        double y = 0.0;
        for (int i = 0; i < 200; ++i)
            y = std::tanh (feedback * y + x);

        const Stereo in { std::vector<float> (96000, x), std::vector<float> (96000, x) };
        const auto out = runFresh<tvl::Flanger> (in, flangerValues (5.0f, 1.0f, feedback, 1.0f));
        // After two seconds the loop has contracted to float rounding.
        EXPECT_NEAR (out.left.back(), 0.5 * (y + x), 1.0e-6);
        EXPECT_NEAR (out.right.back(), 0.5 * (y + x), 1.0e-6);
    }
}

TEST (Flanger, MaximumFeedbackStaysWithinTheInputRange)
{
    // A minute of full-scale noise, at 8 kHz to keep the run short.
    const auto in = noise (480000, 3);

    for (float feedback : { 0.95f, -0.95f })
    {
        SCOPED_TRACE (feedback);
        const auto out = runFresh<tvl::Flanger> (in, flangerValues (5.0f, 1.0f, feedback, 1.0f), 8000.0f);

        // The line holds tanh values, so the average of tap and input never leaves -1..1.
        for (const auto* channel : { &out.left, &out.right })
            EXPECT_LE (peak (*channel), 1.0);
    }
}

TEST (Flanger, MixZeroReturnsTheInput)
{
    const auto in = noise (9600, 4);
    EXPECT_EQ (runFresh<tvl::Flanger> (in, flangerValues (5.0f, 1.0f, 0.95f, 0.0f)), in);
}

TEST (Flanger, AnySplitIntoCallsGivesTheSameAudio)
{
    const auto in = noise (9600, 5);
    const auto values = flangerValues (2.0f, 0.7f, -0.6f, 0.8f);
    EXPECT_EQ (runFresh<tvl::Flanger> (in, values, 48000.0f, { 3, 64, 1, 40 }), runFresh<tvl::Flanger> (in, values));
}
