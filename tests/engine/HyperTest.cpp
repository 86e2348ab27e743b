#include "engine/fx/Hyper.h"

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

FxValues hyperValues (float detune, float rate, float size, float mix)
{
    return fxValues ({ { FxField::hyp_detune, detune }, { FxField::hyp_rate, rate },
                       { FxField::hyp_size, size }, { FxField::hyp_mix, mix } });
}

// At 48 kHz voice v's base delay is (1 + 0.35 v) 8 ms; the taps are read after the write, so an
// echo lies one sample less behind its impulse. Even voices sound on the left, odd on the right.
double baseEcho (int voice)
{
    return (1.0 + 0.35 * voice) * 384.0 - 1.0;
}

constexpr size_t kSpacing = 1400;   // past the longest voice, 26.5 ms

/** Hyper one sample at a time, straight from its definition. */
Stereo referenceHyper (Stereo s, float detune, float rate, float size, float mix, float sampleRate)
{
    std::array<tvl::DelayLine, 2> lines, cross;

    for (auto& line : lines)
        line.setSize (tvl::delayLineLength (0.06f, sampleRate));

    for (auto& line : cross)
        line.setSize (tvl::delayLineLength (0.03f, sampleRate));

    float phases[6] = { 0.0f, 1.0f / 6.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f };
    const float swing = (0.0005f + 0.004f * detune) * sampleRate, unit = 0.008f * sampleRate;

    for (size_t i = 0; i < s.left.size(); ++i)
    {
        lines[0].push (s.left[i]);
        lines[1].push (s.right[i]);
        float sums[2] = { 0.0f, 0.0f };

        for (int v = 0; v < 6; ++v)
        {
            tvl::advanceLfoPhase (phases[v], (0.7f + 0.13f * (float) v) * rate / sampleRate);
            const float delay = (0.5f * tvl::sinOfTurns (phases[v]) + 0.5f) * swing + (1.0f + 0.35f * (float) v) * unit;
            sums[v % 2] += lines[(size_t) (v % 2)].read (delay) * (1.0f / 6.0f) * 2.0f;
        }

        cross[0].push (sums[0]);
        cross[1].push (sums[1]);
        const float crossL = cross[1].read (0.02f * size * sampleRate + 1.0f);
        const float crossR = cross[0].read (0.017f * size * sampleRate + 1.0f);
        s.left[i] = s.left[i] + ((sums[0] + 0.6f * size * crossL) - s.left[i]) * mix;
        s.right[i] = s.right[i] + ((sums[1] + 0.6f * size * crossR) - s.right[i]) * mix;
    }

    return s;
}
} // namespace

TEST (Hyper, StagedPassesMatchTheDefinitionSampleBySample)
{
    // The module reads eight samples of each voice at once before writing them: it must give
    // the bits of the plain definition, also at a rate so low that a block runs in several
    // passes, and with the cross-feed at its shortest (one sample, size 0).
    struct Case { float sampleRate, size; };

    for (const auto& c : { Case { 48000.0f, 0.8f }, Case { 48000.0f, 0.0f }, Case { 4000.0f, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, size " << c.size);
        const auto in = noise (6000, 23);
        EXPECT_EQ (runFresh<tvl::Hyper> (in, hyperValues (0.7f, 3.1f, c.size, 0.8f), c.sampleRate, { 64, 13, 1, 40 }),
                   referenceHyper (in, 0.7f, 3.1f, c.size, 0.8f, c.sampleRate));
    }
}

TEST (Hyper, VoicesStartASixthOfACycleApart)
{
    // Detune 0: each voice sweeps 0.5 ms (24 samples) above its base.
    const auto x = impulseTrain (kSpacing, kSpacing);
    const auto out = runFresh<tvl::Hyper> ({ x, x }, hyperValues (0.0f, 0.05f, 0.0f, 1.0f));

    for (int v = 0; v < tvl::Hyper::numVoices; ++v)
    {
        SCOPED_TRACE (v);
        const auto echoes = echoesAfter (v % 2 == 0 ? out.left : out.right, 0, kSpacing - 1);
        ASSERT_EQ (echoes.size(), 3u);

        const double expected = baseEcho (v) + (0.5 * std::sin (2.0 * std::numbers::pi * v / 6.0) + 0.5) * 24.0;
        // The slowest rate still moves the fastest-changing voice by 0.06 samples before its read.
        EXPECT_NEAR (echoes[(size_t) (v / 2)].delay, expected, 0.1);
        // A read position that wraps to the line's end is rounded in steps of 0.00024 samples.
        EXPECT_NEAR (echoes[(size_t) (v / 2)].weight, 1.0 / 3.0, 2.0e-4);
    }
}

TEST (Hyper, EachVoiceSweepsUpFromItsBaseByTheDetuneSwing)
{
    for (float detune : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (detune);
        const double swing = (0.0005 + 0.004 * detune) * 48000.0;

        // 5.8 s: a full cycle of the slowest voice (0.7 times 0.25 Hz). Size 0: no cross-feed.
        const auto x = impulseTrain (280000, kSpacing);
        const auto out = runFresh<tvl::Hyper> ({ x, x }, hyperValues (detune, 0.25f, 0.0f, 1.0f));

        std::array<double, 6> low, high;
        low.fill (1.0e9);
        high.fill (0.0);

        for (size_t start = 0; start + kSpacing <= x.size(); start += kSpacing)
            for (int c = 0; c < 2; ++c)
            {
                const auto echoes = echoesAfter (c == 0 ? out.left : out.right, start, kSpacing - 1);
                ASSERT_EQ (echoes.size(), 3u) << "each channel hears its own three voices only";

                for (size_t k = 0; k < 3; ++k)
                {
                    const size_t v = 2 * k + (size_t) c;
                    low[v] = std::min (low[v], echoes[k].delay);
                    high[v] = std::max (high[v], echoes[k].delay);
                }
            }

        for (int v = 0; v < tvl::Hyper::numVoices; ++v)
        {
            SCOPED_TRACE (v);
            // Impulses 1400 samples apart catch each extreme of the fastest voice within 0.005 of
            // a cycle, which misses it by at most 0.06 samples.
            EXPECT_NEAR (low[(size_t) v], baseEcho (v), 0.08);
            EXPECT_NEAR (high[(size_t) v], baseEcho (v) + swing, 0.08);
        }
    }
}

TEST (Hyper, SizeSetsTheCrossFeedDelayAndLevel)
{
    struct Case { float size; bool intoRight; double delay; };
    // 17 ms (into the right) and 20 ms (into the left) times size, read after the write.
    const Case cases[] = { { 1.0f, true, 816.0 }, { 1.0f, false, 960.0 }, { 0.5f, true, 408.0 }, { 0.5f, false, 480.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "size " << c.size << (c.intoRight ? ", into the right" : ", into the left"));
        Stereo in { std::vector<float> (4000, 0.0f), std::vector<float> (4000, 0.0f) };
        (c.intoRight ? in.left : in.right)[0] = 1.0f;

        const auto out = runFresh<tvl::Hyper> (in, hyperValues (0.4f, 0.6f, c.size, 1.0f));
        const auto& source = c.intoRight ? out.left : out.right;   // the three voices of the struck side
        const auto& fed = c.intoRight ? out.right : out.left;      // only the cross-feed
        const auto delay = (size_t) c.delay;

        ASSERT_GT (peak (source), 0.1);

        for (size_t i = 0; i < fed.size(); ++i)
        {
            const double expected = i < delay ? 0.0 : 0.6 * c.size * source[i - delay];
            // The cross delays land 0.0001 samples off whole samples in float.
            ASSERT_NEAR (fed[i], expected, 1.0e-5) << "at sample " << i;
        }
    }
}

TEST (Hyper, MixZeroReturnsTheInput)
{
    const auto in = noise (9600, 6);
    EXPECT_EQ (runFresh<tvl::Hyper> (in, hyperValues (1.0f, 4.0f, 1.0f, 0.0f)), in);
}

TEST (Hyper, AnySplitIntoCallsGivesTheSameAudio)
{
    const auto in = noise (9600, 7);
    const auto values = hyperValues (0.6f, 3.0f, 0.7f, 0.6f);
    EXPECT_EQ (runFresh<tvl::Hyper> (in, values, 48000.0f, { 7, 64, 2, 29 }), runFresh<tvl::Hyper> (in, values));
}
