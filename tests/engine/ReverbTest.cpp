#include "engine/fx/Reverb.h"

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Rng.h"
#include "engine/dsp/SineApprox.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
using fxtest::impulse;
using fxtest::Stereo;
using tvl::FxField;

struct ReverbSettings
{
    float size = 0.6f, decaySeconds = 2.5f, dampHz = 8000.0f, preDelayMs = 10.0f, width = 1.0f, mix = 1.0f;
    float sampleRate = 48000.0f;
};

class ReverbRun : public fxtest::ModuleRun<tvl::Reverb>
{
public:
    explicit ReverbRun (const ReverbSettings& s)
        : ModuleRun (fxtest::fxValues ({ { FxField::rev_size, s.size }, { FxField::rev_decay, s.decaySeconds },
                                         { FxField::rev_damp, s.dampHz }, { FxField::rev_predelay, s.preDelayMs },
                                         { FxField::rev_width, s.width }, { FxField::rev_mix, s.mix } }),
                     s.sampleRate)
    {
    }
};

Stereo noise (size_t length, tvl::Rng& rng)
{
    Stereo s { std::vector<float> (length), std::vector<float> (length) };

    for (size_t i = 0; i < length; ++i)
    {
        s.left[i] = rng.bipolar();
        s.right[i] = rng.bipolar();
    }

    return s;
}

size_t firstNonZero (const std::vector<float>& x)
{
    return (size_t) (std::find_if (x.begin(), x.end(), [] (float v) { return v != 0.0f; }) - x.begin());
}

// Decay time by Schroeder's backward integration: twice the time from -5 to -35 dB of the
// remaining energy of both channels.
double decaySecondsOf (const Stereo& response, float sampleRate)
{
    std::vector<double> remaining (response.left.size() + 1, 0.0);

    for (size_t i = response.left.size(); i-- > 0;)
        remaining[i] = remaining[i + 1] + (double) response.left[i] * response.left[i] + (double) response.right[i] * response.right[i];

    const auto crossing = [&] (double db)
    {
        const double level = remaining[0] * std::pow (10.0, db / 10.0);
        return (double) (std::find_if (remaining.begin(), remaining.end(), [level] (double e) { return e < level; }) - remaining.begin());
    };

    return 2.0 * (crossing (-35.0) - crossing (-5.0)) / sampleRate;
}
/** The reverb one sample at a time, straight from its definition, with eight separate lines;
    `exactSine` modulates with std::sin in place of the approximation the module uses. */
Stereo referenceReverb (Stereo s, const ReverbSettings& r, bool exactSine)
{
    const float sr = r.sampleRate;
    std::array<tvl::DelayLine, 8> lines;
    std::array<tvl::DelayLine, 4> diffusers;
    tvl::DelayLine pre;

    for (auto& line : lines)
        line.setSize (tvl::delayLineLength (0.2f, sr));

    for (auto& diffuser : diffusers)
        diffuser.setSize (tvl::delayLineLength (0.02f, sr));

    pre.setSize (tvl::delayLineLength (0.21f, sr));

    const float baseMs[8] = { 31.7f, 37.3f, 41.9f, 47.3f, 53.9f, 59.3f, 67.1f, 73.7f };
    const float diffuserSeconds[4] = { 0.0047f, 0.0036f, 0.0127f, 0.0093f };
    const float z = 0.4f + 1.6f * r.size;
    const float decay = std::max (0.05f, r.decaySeconds);
    float lengths[8], gains[8], diffuserDelays[4], damp[8] {};

    for (int j = 0; j < 8; ++j)
    {
        lengths[j] = std::min (baseMs[j] * z / 1000.0f * sr, (float) (lines[0].getSize() - 24));
        gains[j] = std::pow (10.0f, -3.0f * lengths[j] / (decay * sr));
    }

    for (int i = 0; i < 4; ++i)
        diffuserDelays[i] = sr * diffuserSeconds[i] * z * 0.7f + 1.0f;

    const float k = tvl::onePoleCoeffForHz (r.dampHz, sr);
    const float p = std::max (r.preDelayMs / 1000.0f * sr, 1.0f);
    float phase = 0.0f;

    for (size_t i = 0; i < s.left.size(); ++i)
    {
        const float xL = s.left[i], xR = s.right[i];
        pre.push (0.5f * (xL + xR));
        float v = pre.read (p);

        for (int d = 0; d < 4; ++d)
        {
            const float tap = diffusers[(size_t) d].read (diffuserDelays[d]);
            const float w = v - 0.6f * tap;
            diffusers[(size_t) d].push (w);
            v = 0.6f * w + tap;
        }

        tvl::advanceLfoPhase (phase, 0.7f / sr);
        const float mod = 6.0f * (exactSine ? std::sin (6.2831855f * phase) : tvl::sinOfTurns (phase));
        float y[8];

        for (int j = 0; j < 8; ++j)
        {
            const float tap = lines[(size_t) j].read (j == 0 || j == 4 ? lengths[j] + mod : lengths[j]);
            damp[j] += (tap - damp[j]) * k;
            y[j] = damp[j] * gains[j];
        }

        for (int span = 1; span < 8; span *= 2)
            for (int a = 0; a < 8; a += 2 * span)
                for (int j = a; j < a + span; ++j)
                {
                    const float first = y[j], second = y[j + span];
                    y[j] = first + second;
                    y[j + span] = first - second;
                }

        for (int j = 0; j < 8; ++j)
            lines[(size_t) j].push (y[j] * 0.35355338f + (j % 2 == 0 ? v : -v));

        const float wL = 0.3f * (damp[0] + damp[2] + damp[4] + damp[6]);
        const float wR = 0.3f * (damp[1] + damp[3] + damp[5] + damp[7]);
        const float mid = 0.5f * (wL + wR), side = 0.5f * (wL - wR) * r.width;
        s.left[i] = xL + ((mid + side) - xL) * r.mix;
        s.right[i] = xR + ((mid - side) - xR) * r.mix;
    }

    return s;
}
} // namespace

TEST (Reverb, LinesSideBySideMatchTheDefinitionSampleBySample)
{
    // The module runs its eight lines as lanes and each block in stages: it must give the bits
    // of the plain definition, also at a rate so low that the shortest line is under one block
    // and a block runs in several passes. Against std::sin of the angle rounded to a float, the
    // modulation of two lines moves by under 3e-6 samples (mostly that angle's own rounding);
    // on full-scale noise such a shift changes a tap by about 1e-5, and the feedback network
    // adds up a few such changes over the tail: within 2e-4, about -80 dB (measured 5.4e-5).
    struct Case { float sampleRate, size; };
    const Case cases[] = { { 48000.0f, 0.6f }, { 48000.0f, 0.0f }, { 4000.0f, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, size " << c.size);
        tvl::Rng rng;
        const auto in = noise ((size_t) (2.0f * c.sampleRate), rng);
        const ReverbSettings settings { c.size, 3.0f, 7000.0f, 0.0f, 0.8f, 0.7f, c.sampleRate };
        ReverbRun run (settings);
        const auto out = run.process (in, 50);
        EXPECT_EQ (out, referenceReverb (in, settings, false));

        const auto exact = referenceReverb (in, settings, true);
        double worst = 0.0;

        for (size_t i = 0; i < in.left.size(); ++i)
            worst = std::max ({ worst, (double) std::abs (out.left[i] - exact.left[i]), (double) std::abs (out.right[i] - exact.right[i]) });

        EXPECT_LT (worst, 2.0e-4);
    }
}

TEST (Reverb, MixZeroPassesTheInput)
{
    tvl::Rng rng;
    const auto in = noise (9600, rng);
    ReverbRun run ({ 1.0f, 20.0f, 20000.0f, 0.0f, 1.0f, 0.0f });
    EXPECT_EQ (run.process (in), in);
}

TEST (Reverb, FirstArrivalIsPreDelayPlusTheShortestLine)
{
    // The diffusers pass part of their input at once, so the first wet sample comes from the
    // shortest line of each side: line 0 (left, modulated by up to 6 samples) and line 1 (right).
    // The pre-delay line delays by p - 1 samples, and a pre-delay of 0 is raised to p = 1.
    struct Case { float size, preDelayMs, sampleRate; double line0Ms, line1Ms; };
    const Case cases[] = {
        { 0.0f, 0.0f, 48000.0f, 12.68, 14.92 },   // 0.4 times the base lengths
        { 1.0f, 0.0f, 48000.0f, 63.4, 74.6 },     // twice the base lengths
        { 0.0f, 10.0f, 48000.0f, 12.68, 14.92 },
        { 0.5f, 200.0f, 48000.0f, 38.04, 44.76 },
        { 0.0f, 0.0f, 44100.0f, 12.68, 14.92 },
        { 1.0f, 50.0f, 44100.0f, 63.4, 74.6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "size " << c.size << ", pre-delay " << c.preDelayMs << ", rate " << c.sampleRate);
        ReverbRun run ({ c.size, 2.5f, 20000.0f, c.preDelayMs, 1.0f, 1.0f, c.sampleRate });
        const auto out = run.process (impulse ((size_t) (0.3f * c.sampleRate)));

        const double preDelay = std::max (c.preDelayMs / 1000.0 * c.sampleRate, 1.0) - 1.0;
        const double right = preDelay + c.line1Ms / 1000.0 * c.sampleRate;

        // Line 0 swings by 6 sin(2 pi 0.7 t) samples, the phase advanced before each sample.
        size_t left = 0;
        while ((double) left + 1.0 <= preDelay + c.line0Ms / 1000.0 * c.sampleRate
                                      + 6.0 * std::sin (2.0 * std::numbers::pi * 0.7 * (double) (left + 1) / c.sampleRate))
            ++left;

        // The interpolated read first reaches the impulse one sample before the delay; float
        // products put the fractional delays within 0.01 of these figures.
        EXPECT_NEAR ((double) firstNonZero (out.right), std::floor (right), 1.0);
        EXPECT_NEAR ((double) firstNonZero (out.left), (double) left, 1.0);
    }
}

TEST (Reverb, WidthScalesTheSideSignalOnly)
{
    tvl::Rng rng;
    const auto in = noise (9600, rng);
    const auto run = [&] (float width) { return ReverbRun ({ 0.6f, 2.5f, 8000.0f, 10.0f, width, 1.0f }).process (in); };
    const auto full = run (1.0f);

    for (float width : { 0.0f, 0.3f, 1.0f })
    {
        SCOPED_TRACE (width);
        const auto out = run (width);

        for (size_t i = 0; i < out.left.size(); ++i)
        {
            // Float rounding of mid and side (each under 1e-6 of the wet level of about 1).
            ASSERT_NEAR (out.left[i] + out.right[i], full.left[i] + full.right[i], 1.0e-5f) << i;
            ASSERT_NEAR (out.left[i] - out.right[i], width * (full.left[i] - full.right[i]), 1.0e-5f) << i;
        }
    }
}

TEST (Reverb, DecayTimeFollowsTheDecayControl)
{
    // Each line loses 60 dB per `decay` seconds at low frequencies; the damping low-pass takes a
    // little more from the highs, so the broadband figure comes out shorter (measured 0 to 10%).
    std::vector<double> measured;

    for (float decay : { 0.3f, 0.7f, 1.5f, 3.0f, 6.0f })
    {
        SCOPED_TRACE (decay);
        ReverbRun run ({ 0.6f, decay, 20000.0f, 0.0f, 1.0f, 1.0f });
        const auto out = run.process (impulse ((size_t) ((0.8f * decay + 0.3f) * 48000.0f)));
        measured.push_back (decaySecondsOf (out, 48000.0f));

        EXPECT_NEAR (measured.back(), 0.95 * decay, 0.1 * decay);
    }

    EXPECT_TRUE (std::is_sorted (measured.begin(), measured.end()));
}

TEST (Reverb, DampingDarkensTheTail)
{
    // Brightness: the energy of the first difference (a gentle high-pass) against the energy,
    // over the tail from 0.2 to 0.5 s.
    const auto brightness = [] (float dampHz)
    {
        ReverbRun run ({ 0.6f, 3.0f, dampHz, 0.0f, 1.0f, 1.0f });
        const auto out = run.process (impulse (24000));
        double energy = 0.0, difference = 0.0;

        for (size_t i = 9600; i < out.left.size(); ++i)
        {
            energy += (double) out.left[i] * out.left[i];
            difference += std::pow ((double) out.left[i] - out.left[i - 1], 2.0);
        }

        return difference / energy;
    };

    // Measured 0.29, 0.12 and 0.005.
    const double open = brightness (20000.0f), medium = brightness (8000.0f), dark = brightness (1000.0f);
    EXPECT_LT (medium, 0.6 * open);
    EXPECT_LT (dark, 0.1 * medium);
}

TEST (Reverb, LongestDecayStaysBoundedOverAMinuteOfNoise)
{
    ReverbRun run ({ 1.0f, 20.0f, 20000.0f, 200.0f, 1.0f, 1.0f });
    tvl::Rng rng;
    std::vector<double> secondRms;

    for (int second = 0; second < 60; ++second)
    {
        const auto out = run.process (noise (48000, rng));
        double sum = 0.0;

        for (size_t i = 0; i < out.left.size(); ++i)
            sum += (double) out.left[i] * out.left[i] + (double) out.right[i] * out.right[i];

        secondRms.push_back (std::isfinite (sum) ? std::sqrt (sum / 96000.0) : std::numeric_limits<double>::infinity());
    }

    // A 20 s decay has settled after 40 s: the level neither grows nor dies from there on.
    const double settled = secondRms[40];
    for (size_t s = 41; s < secondRms.size(); ++s)
        EXPECT_NEAR (secondRms[s], settled, 0.1 * settled) << s;

    // Noise of RMS 0.58 per channel settles near a wet RMS of 0.44.
    EXPECT_LT (*std::max_element (secondRms.begin(), secondRms.end()), 1.0);
}

TEST (Reverb, SameInputGivesIdenticalOutputForAnyBlockSplit)
{
    tvl::Rng rng;
    const auto in = noise (24000, rng);
    const ReverbSettings settings { 0.8f, 4.0f, 6000.0f, 30.0f, 0.7f, 0.5f };
    ReverbRun a (settings), b (settings), c (settings);
    const auto reference = a.process (in);
    EXPECT_NE (reference, in);
    EXPECT_EQ (b.process (in), reference);
    EXPECT_EQ (c.process (in, 11), reference);
}
