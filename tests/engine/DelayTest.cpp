/*
 * Drives the stereo delay with impulses, noise and a ramp and checks when echoes arrive, how they
 * repeat and how the time glides. DelayRun turns a DelaySettings into the module's field values
 * and tempo and feeds it audio. ReferenceDelay computes the same effect one sample at a time, so
 * that one test can compare outputs bit for bit. Both keep their delay lines and glide between
 * process calls, so a test can change the settings halfway and go on with the same echoes; a test
 * that needs a fresh start builds a new run.
 */
#include "engine/fx/Delay.h"

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Rng.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
using fxtest::impulse;
using fxtest::noise;
using fxtest::Stereo;
using tvl::FxField;

// The tests fill this by position, so the order of the fields matters. The defaults give the same
// delay synced or free: a dotted eighth at 120 bpm is 0.75 * 0.5 s = 375 ms, or 18000 samples at
// 48 kHz. With mix 1 and feedback 0 the output is the bare echo, without the dry signal.
struct DelaySettings
{
    bool sync = true;
    int division = 5;   // "1_8d"
    float timeMs = 375.0f, feedback = 0.0f;
    bool pingPong = false;
    float toneHz = 6000.0f, mix = 1.0f, bpm = 120.0f, sampleRate = 48000.0f;
};

class DelayRun : public fxtest::ModuleRun<tvl::Delay>
{
public:
    explicit DelayRun (const DelaySettings& s) : ModuleRun (fxtest::fxValues ({}), s.sampleRate)
    {
        set (s);
    }

    // Rewrites the parameters only, so the recorded audio and the current glide position survive a
    // change made between two process calls. The sample rate is left alone: it is taken once, by
    // the constructor.
    void set (const DelaySettings& s)
    {
        values[(size_t) FxField::dly_sync] = s.sync ? 1.0f : 0.0f;
        values[(size_t) FxField::dly_div] = (float) s.division;
        values[(size_t) FxField::dly_time] = s.timeMs;
        values[(size_t) FxField::dly_feedback] = s.feedback;
        values[(size_t) FxField::dly_pingpong] = s.pingPong ? 1.0f : 0.0f;
        values[(size_t) FxField::dly_tone] = s.toneHz;
        values[(size_t) FxField::dly_mix] = s.mix;
        ctx.bpm = s.bpm;
    }
};

// The largest magnitude in [from, to); infinity when a sample is not finite.
float peak (const std::vector<float>& x, size_t from, size_t to)
{
    // Once p is infinite, std::max keeps it there, so one bad sample marks the whole range. An
    // empty range gives 0, and an end beyond the vector is cut to its size.
    float p = 0.0f;

    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::isfinite (x[i]) ? std::max (p, std::abs (x[i])) : INFINITY;

    return p;
}
/** The delay one sample at a time, straight from its definition, for unsynced settings. */
class ReferenceDelay
{
public:
    explicit ReferenceDelay (float rate) : sampleRate (rate)
    {
        for (auto& line : lines)
            line.setSize (tvl::delayLineLength (2.6f, sampleRate));
    }

    // Carries the lines, filters and glide over from the previous call. It reads only the time,
    // feedback, ping-pong, tone and mix settings; sync, division and bpm have no effect here.
    Stereo process (Stereo s, const DelaySettings& d)
    {
        for (size_t b = 0; b < s.left.size(); b += tvl::kFxBlock)
        {
            // The time in samples, for example 375 ms at 48 kHz = 18000. The lower limit of 1
            // keeps the read on a sample already pushed, and the upper one stays 6 samples short
            // of the line's size.
            const float target = std::clamp (d.timeMs / 1000.0f * sampleRate, 1.0f, (float) (lines[0].getSize() - 6));

            // Zero marks a delay that has not run yet: the first block starts right at its target
            // instead of gliding up from nothing. The target is at least 1, so this happens once.
            if (time <= 0.0f)
                time = target;

            const float glide = tvl::onePoleCoeffForSeconds (0.08f, sampleRate);
            const float toneCoeff = tvl::onePoleCoeffForHz (d.toneHz, sampleRate);
            const float bassCoeff = tvl::onePoleCoeffForHz (90.0f, sampleRate);

            for (size_t i = b; i < std::min (s.left.size(), b + tvl::kFxBlock); ++i)
            {
                // The glide moves once per sample and before the read, so the first sample after a
                // change already uses a slightly different time.
                time += (target - time) * glide;
                const float x[2] = { s.left[i], s.right[i] };
                // Both taps are read before either line is pushed. In ping-pong each line feeds
                // the other, so a push between the reads would shift one channel by a sample.
                const float tap[2] = { lines[0].read (time), lines[1].read (time) };
                float fb[2];

                for (size_t c = 0; c < 2; ++c)
                {
                    // Two one-pole low-passes in series form a band-pass: the first removes what
                    // lies above the tone frequency, the second follows the content below 90 Hz,
                    // which is then subtracted. Only the feedback passes through this, so repeats
                    // get thinner while the first echo stays unfiltered.
                    tone[c] += (tap[c] - tone[c]) * toneCoeff;
                    bass[c] += (tone[c] - bass[c]) * bassCoeff;
                    fb[c] = tvl::fastTanh (d.feedback * (tone[c] - bass[c]));
                }

                // In ping-pong the input enters the left line alone, as a mono sum, and the right
                // line receives nothing but the left one's feedback. That makes the echoes
                // alternate, starting on the left.
                lines[0].push (d.pingPong ? 0.5f * (x[0] + x[1]) + fb[1] : x[0] + fb[0]);
                lines[1].push (d.pingPong ? fb[0] : x[1] + fb[1]);
                // Written as a step from dry towards wet, so that mix 0 returns the input exactly
                // for finite taps.
                s.left[i] = x[0] + (tap[0] - x[0]) * d.mix;
                s.right[i] = x[1] + (tap[1] - x[1]) * d.mix;
            }
        }

        return s;
    }

private:
    float sampleRate;
    std::array<tvl::DelayLine, 2> lines;
    float tone[2] {}, bass[2] {}, time = 0.0f;
};
} // namespace

TEST (Delay, StagedPassesMatchTheDefinitionSampleBySample)
{
    // The module reads eight samples' taps at once before writing them and saturates the
    // feedback side by side: it must give the bits of the plain definition, also while the time
    // glides down to a delay shorter than a block (passes of a few samples) and to one sample.
    struct Case { float sampleRate; bool pingPong; float firstMs, thenMs; };
    // The glide constant is 0.08 s, so 20000 samples are 5.2 constants at 48 kHz and 31 at 8 kHz.
    // The second case therefore ends about 26 samples above its 48-sample target, while the third
    // settles at 8 samples.
    const Case cases[] = { { 48000.0f, false, 375.0f, 40.0f }, { 48000.0f, true, 100.0f, 1.0f }, { 8000.0f, false, 30.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.firstMs << " then " << c.thenMs << " ms");
        DelaySettings settings { false, 5, c.firstMs, 0.9f, c.pingPong, 3000.0f, 0.7f, 120.0f, c.sampleRate };
        DelayRun run (settings);
        ReferenceDelay reference (c.sampleRate);
        const auto first = noise (20000, 7), then = noise (20000, 8);

        // Both sides keep their state for the second comparison below, which starts with the first
        // noise still in the lines and the glide at the old time.
        EXPECT_EQ (run.process (first), reference.process (first, settings));
        settings.timeMs = c.thenMs;
        run.set (settings);
        EXPECT_EQ (run.process (then), reference.process (then, settings));
    }
}


TEST (Delay, EchoArrivesAfterTheDivisionOrTime)
{
    // The synced counts follow from a quarter note of 60 / bpm seconds: at 120 bpm that is 24000
    // samples at 48 kHz, so "1_8t" is a third of it, 8000. At 20 bpm a quarter lasts 144000
    // samples and the dotted eighth 108000.
    struct Case { const char* what; DelaySettings settings; size_t expectSamples; };
    const Case cases[] = {
        { "1_32", { true, 0 }, 3000 },
        { "1_16", { true, 1 }, 6000 },
        { "1_16d", { true, 2 }, 9000 },
        { "1_8t", { true, 3 }, 8000 },
        { "1_8", { true, 4 }, 12000 },
        { "1_8d", { true, 5 }, 18000 },
        { "1_4", { true, 6 }, 24000 },
        { "1_4d", { true, 7 }, 36000 },
        { "1_2", { true, 8 }, 48000 },
        { "1_1", { true, 9 }, 96000 },
        { "free 375 ms", { false, 9, 375.0f }, 18000 },
        { "free 2000 ms", { false, 5, 2000.0f }, 96000 },
        { "tempo 0 counts as 20", { true, 5, 375.0f, 0.0f, false, 6000.0f, 1.0f, 0.0f }, 108000 },
        { "tempo 10 counts as 20", { true, 5, 375.0f, 0.0f, false, 6000.0f, 1.0f, 10.0f }, 108000 },
        { "4 s limited to the line", { true, 9, 375.0f, 0.0f, false, 6000.0f, 1.0f, 60.0f }, 124797 },
        { "1_4 at 44.1 kHz", { true, 6, 375.0f, 0.0f, false, 6000.0f, 1.0f, 120.0f, 44100.0f }, 22050 },
        { "limit at 44.1 kHz", { true, 9, 375.0f, 0.0f, false, 6000.0f, 1.0f, 60.0f, 44100.0f }, 114657 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DelayRun run (c.settings);
        const auto out = run.process (impulse (c.expectSamples + 200));

        for (const auto* channel : { &out.left, &out.right })
        {
            const auto& x = *channel;
            // Picks the first sample of the largest magnitude. The dry impulse at index 0 cannot
            // win, because mix is 1 in these cases.
            const auto at = (size_t) (std::max_element (x.begin(), x.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }) - x.begin());
            EXPECT_EQ (at, c.expectSamples);
            EXPECT_GT (x[at], 0.99f);   // the first echo is a clean copy
            // A fractional time (1/12 of a whole note) may leak a rounding step into the neighbour.
            EXPECT_LT (peak (x, 0, at - 1), 1.0e-6f);
        }
    }
}

TEST (Delay, FeedbackZeroGivesExactlyOneEcho)
{
    // An eighth at 120 bpm is 12000 samples, so the 60000 samples leave room for repeats at 24000,
    // 36000 and 48000, which must all be missing. The whole-sample delay is what allows comparison
    // with exactly 1.
    DelayRun run ({ true, 4 });
    const auto out = run.process (impulse (60000));

    for (size_t i = 0; i < out.left.size(); ++i)
    {
        EXPECT_EQ (out.left[i], i == 12000 ? 1.0f : 0.0f) << i;
        EXPECT_EQ (out.right[i], i == 12000 ? 1.0f : 0.0f) << i;
    }
}

TEST (Delay, PingPongAlternatesLeftRightLeft)
{
    // A left-only impulse: the mono sum enters the left line, each tap feeds the other line.
    DelayRun run ({ true, 4, 375.0f, 0.5f, true });
    const size_t d = 12000;
    const auto out = run.process (impulse (4 * d, 1.0f, 0.0f));

    // The mono sum halves the left-only impulse: 0.5 * (1 + 0). It returns on the left at d, on
    // the right at 2d and on the left again at 3d, and the windows below are cut at those points.
    EXPECT_EQ (out.left[d], 0.5f);
    EXPECT_EQ (peak (out.left, d + 1, 3 * d), 0.0f);
    EXPECT_EQ (peak (out.right, 0, 2 * d), 0.0f);

    const float second = peak (out.right, 2 * d, 3 * d);
    const float third = peak (out.left, 3 * d, 4 * d);
    EXPECT_GT (second, 0.01f);
    EXPECT_LT (second, 0.5f * 0.5f);   // smaller by the feedback, then band-passed
    EXPECT_GT (third, 0.001f);
    EXPECT_LT (third, second);
}

TEST (Delay, TimeChangeGlidesWithAnEightyMillisecondConstant)
{
    // On a ramp input the output is the ramp delayed, so n - out[n] reads the delay back.
    DelaySettings settings { false, 5, 100.0f };
    DelayRun run (settings);

    // One second at the old time, then 3840 samples, which is 0.08 s at 48 kHz and so exactly one
    // glide constant. Feedback stays 0, since repeats would add to the ramp and spoil the reading.
    Stereo ramp { std::vector<float> (48000 + 3840), {} };
    for (size_t i = 0; i < ramp.left.size(); ++i)
        ramp.left[i] = (float) i;
    ramp.right = ramp.left;

    const auto head = Stereo { { ramp.left.begin(), ramp.left.begin() + 48000 }, { ramp.right.begin(), ramp.right.begin() + 48000 } };
    const auto tail = Stereo { { ramp.left.begin() + 48000, ramp.left.end() }, { ramp.right.begin() + 48000, ramp.right.end() } };

    const auto before = run.process (head);
    EXPECT_EQ (47999.0f - before.left.back(), 4800.0f);

    settings.timeMs = 500.0f;
    run.set (settings);
    const auto after = run.process (tail);

    // One time constant covers 1 - 1/e of the step. The glide coefficient 1 - exp(-1/3840) is
    // rounded to float (2e-4 relative), which moves this point by up to 1.6 samples.
    const double expect = 24000.0 - 19200.0 * std::exp (-1.0);
    EXPECT_NEAR ((double) (ramp.left.size() - 1) - after.left.back(), expect, 2.0);
}

TEST (Delay, MixZeroPassesTheInputWhileTheLinesKeepRecording)
{
    DelaySettings settings { true, 4, 375.0f, 0.6f, true, 6000.0f, 0.0f };
    DelayRun run (settings);
    const auto in = noise (6000, 1);
    EXPECT_EQ (run.process (in), in);

    settings.mix = 1.0f;
    run.set (settings);
    // The noise filled the first 6000 samples and the delay is 12000, so the noise comes back 6000
    // samples into this silent stretch.
    const auto echo = run.process (Stereo { std::vector<float> (12000), std::vector<float> (12000) });
    EXPECT_GT (peak (echo.left, 6000, 12000), 0.1f);
}

TEST (Delay, MaximumFeedbackStaysBoundedOverAMinuteOfNoise)
{
    // Both routings in one minute: ping-pong switches every five seconds.
    DelaySettings settings { true, 0, 375.0f, 0.95f, true, 20000.0f, 1.0f };
    DelayRun run (settings);
    tvl::Rng rng;
    float highest = 0.0f, lastSecond = 0.0f;
    const int blocksPerSecond = 48000 / tvl::kFxBlock, blocks = 60 * blocksPerSecond;
    Stereo block { std::vector<float> (tvl::kFxBlock), std::vector<float> (tvl::kFxBlock) };

    for (int b = 0; b < blocks; ++b)
    {
        // This also fires at block 0, so the run begins with straight routing although the
        // settings start with ping-pong on. Switching keeps the lines' content, so each routing
        // starts on the other's echoes.
        if (b % (5 * blocksPerSecond) == 0)
        {
            settings.pingPong = ! settings.pingPong;
            run.set (settings);
        }

        for (int i = 0; i < tvl::kFxBlock; ++i)
        {
            block.left[(size_t) i] = rng.bipolar();
            block.right[(size_t) i] = rng.bipolar();
        }

        block = run.process (std::move (block));
        const float p = std::max (peak (block.left, 0, block.left.size()), peak (block.right, 0, block.right.size()));
        highest = std::max (highest, p);

        if (b >= blocks - blocksPerSecond)
            lastSecond = std::max (lastSecond, p);
    }

    // tanh limits each feedback sample to 1, so a line holds at most the input plus 1.
    EXPECT_LE (highest, 2.0f);
    // Guards against passing the bound with a delay that has died away into silence.
    EXPECT_GT (lastSecond, 0.5f);
}

TEST (Delay, SameInputGivesIdenticalOutputForAnyBlockSplit)
{
    const DelaySettings settings { true, 2, 375.0f, 0.8f, true, 3000.0f, 0.6f };
    const auto in = noise (48000, 3);
    DelayRun a (settings), b (settings), c (settings);
    const auto reference = a.process (in);
    // Without this, a module that merely passed its input through would satisfy both comparisons
    // below.
    EXPECT_NE (reference, in);
    EXPECT_EQ (b.process (in), reference);
    EXPECT_EQ (c.process (in, 13), reference);
}
