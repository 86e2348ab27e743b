#include "engine/voice/Envelope.h"
#include "engine/dsp/Rng.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace
{
using tvl::EnvStage;

struct Adsr
{
    float attack, decay, sustain, release, curve = 0.0f, rate = 48000.0f;
};

tvl::Envelope started (const Adsr& s)
{
    tvl::Envelope env;
    env.attack = s.attack;
    env.decay = s.decay;
    env.sustain = s.sustain;
    env.release = s.release;
    env.curve = s.curve;
    env.sampleRate = s.rate;
    env.retrigger();
    return env;
}

// Ticks until the envelope leaves `stage`; returns the number of ticks that took.
int ticksIn (tvl::Envelope& env, EnvStage stage)
{
    int ticks = 0;
    while (env.stage == stage && ticks < 1000000)
    {
        env.tick();
        ++ticks;
    }
    return ticks;
}

// Gives every envelope in envs the same random settings.
void giveRandomSettings (tvl::Rng& rng, std::initializer_list<tvl::Envelope*> envs)
{
    const float attack = rng.uniform() < 0.1f ? 0.0f : 0.01f * rng.uniform();
    const float decay = 0.02f * rng.uniform();
    const float sustain = rng.uniform();
    const float release = 0.01f * rng.uniform();
    const float curve = rng.uniform() < 0.3f ? 0.0f : rng.uniform();

    for (auto* env : envs)
    {
        env->attack = attack;
        env->decay = decay;
        env->sustain = sustain;
        env->release = release;
        env->curve = curve;
    }
}

// The bend every stage follows, from its definition, in double precision.
double bend (double curve, double x)
{
    const double c = 6.0 * curve;
    return c < 0.001 ? x : (1.0 - std::exp (-c * x)) / (1.0 - std::exp (-c));
}
}

TEST (Envelope, EachStageLastsItsTime)
{
    struct Case { Adsr adsr; int attackSamples, decaySamples, releaseSamples; };
    const Case cases[] = {
        { { 0.01f, 0.02f, 0.5f, 0.001f, 0.6f }, 480, 960, 48 },
        { { 0.01f, 0.02f, 0.0f, 0.001f, 0.0f }, 480, 960, 48 },
        { { 0.01f, 0.02f, 0.3f, 0.004f, 1.0f, 44100.0f }, 441, 882, 177 },  // 176.4 samples round up
        { { 0.0f, 0.0f, 0.5f, 0.0f, 0.6f }, 1, 1, 1 },
        { { -1.0f, -0.5f, 0.5f, -2.0f, 0.6f }, 1, 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "attack " << c.adsr.attack << " decay " << c.adsr.decay << " release " << c.adsr.release);
        auto env = started (c.adsr);

        // Progress sums a single-precision increment, which may land one sample either side
        // (further on stages of many thousand samples).
        EXPECT_NEAR (ticksIn (env, EnvStage::attack), c.attackSamples, 1);
        EXPECT_NEAR (ticksIn (env, EnvStage::decay), c.decaySamples, 1);
        EXPECT_EQ (env.stage, EnvStage::sustain);
        EXPECT_EQ (env.level, c.adsr.sustain);

        env.startRelease();
        EXPECT_NEAR (ticksIn (env, EnvStage::release), c.releaseSamples, 1);
        EXPECT_EQ (env.stage, EnvStage::idle);
        EXPECT_EQ (env.level, 0.0f);
    }
}

TEST (Envelope, ZeroAttackAndDecayReachSustainOnTheSecondTick)
{
    auto env = started ({ 0.0f, 0.0f, 0.3f, 0.1f, 0.6f });
    EXPECT_EQ (env.tick(), 1.0f);
    EXPECT_EQ (env.tick(), 0.3f);
    EXPECT_EQ (env.stage, EnvStage::sustain);
}

TEST (Envelope, CurveBendsEveryStageAlike)
{
    // Stages of 100 samples, probed halfway; curve 0.6 is the default (c = 3.6).
    const float curves[] = { 0.0f, 0.0001f, 0.6f, 1.0f };
    constexpr float hundredSamples = 100.0f / 48000.0f;

    for (float curve : curves)
    {
        SCOPED_TRACE (curve);
        const double half = bend (curve, 0.5);
        auto env = started ({ hundredSamples, hundredSamples, 0.2f, hundredSamples, curve });

        // The float progress after 50 steps of 0.01 is within 1e-6 of 0.5; the bend's slope is below 4.
        for (int t = 0; t < 50; ++t)
            env.tick();
        EXPECT_NEAR (env.level, half, 1.0e-5);

        ticksIn (env, EnvStage::attack);
        for (int t = 0; t < 50; ++t)
            env.tick();
        EXPECT_NEAR (env.level, 1.0 - 0.8 * half, 1.0e-5);

        ticksIn (env, EnvStage::decay);
        env.startRelease();
        for (int t = 0; t < 50; ++t)
            env.tick();
        EXPECT_NEAR (env.level, 0.2 * (1.0 - half), 1.0e-5);
    }
}

TEST (Envelope, ReleaseAndRetriggerStartFromTheCurrentLevel)
{
    constexpr float hundredSamples = 100.0f / 48000.0f;
    auto env = started ({ hundredSamples, 0.1f, 0.5f, hundredSamples, 0.0f });

    // The summed progress is within 1e-6 of 0.01 per tick, and the later checks repeat the
    // one-tick formulas on float values, so they agree to rounding.
    for (int t = 0; t < 30; ++t)
        env.tick();
    const float reached = env.level;
    EXPECT_NEAR (reached, 0.3f, 1.0e-5f);

    // Released during the attack: falls from the level reached, not from 1.
    env.startRelease();
    EXPECT_EQ (env.stage, EnvStage::release);
    EXPECT_EQ (env.startLevel, reached);
    EXPECT_NEAR (env.tick(), reached * 0.99f, 1.0e-6f);

    for (int t = 0; t < 20; ++t)
        env.tick();
    const float falling = env.level;

    // Retriggered during the release: rises again from there.
    env.retrigger();
    EXPECT_EQ (env.stage, EnvStage::attack);
    EXPECT_NEAR (env.tick(), falling + (1.0f - falling) * 0.01f, 1.0e-6f);
}

TEST (Envelope, ReleaseFromIdleDoesNothing)
{
    tvl::Envelope env;
    env.startRelease();
    EXPECT_EQ (env.stage, EnvStage::idle);
    EXPECT_EQ (env.tick(), 0.0f);
}

TEST (Envelope, SustainChangesActAtOnce)
{
    auto env = started ({ 0.0f, 0.0f, 0.8f, 0.1f });
    env.tick();
    env.tick();
    ASSERT_EQ (env.stage, EnvStage::sustain);
    env.sustain = 0.25f;
    EXPECT_EQ (env.tick(), 0.25f);
}

TEST (Envelope, CurveExpIsWithinOneTenMillionthOfTheExponential)
{
    // A dense sweep of the range the curve uses (down to -6) and the rest of the valid range;
    // every float of -87..0 was measured within 8.2e-8 when the bound was set.
    for (int i = 0; i <= 600000; ++i)
    {
        const float x = i <= 500000 ? -6.0f * (float) i / 500000.0f : -6.0f - 81.0f * (float) (i - 500000) / 100000.0f;
        const double exact = std::exp ((double) x);
        ASSERT_LE (std::abs (tvl::curveExp (x) - exact), 1.0e-7 * exact) << x;
    }

    EXPECT_EQ (tvl::curveExp (0.0f), 1.0f);
}

TEST (Envelope, ProcessAndAdvanceEqualTicks)
{
    tvl::Rng rng (21);
    tvl::Envelope ticked, blocked, advanced;
    std::vector<float> levels (16);

    for (int step = 0; step < 4000; ++step)
    {
        // New settings every few steps, and notes starting and ending at random, as a voice does.
        if (step % 5 == 0)
            giveRandomSettings (rng, { &ticked, &blocked, &advanced });

        const float event = rng.uniform();
        for (auto* env : { &ticked, &blocked, &advanced })
        {
            if (event < 0.05f)
                env->retrigger();
            else if (event < 0.1f)
                env->startRelease();
        }

        const int n = 1 + (int) (rng.uniform() * 16.0f);
        blocked.process (levels.data(), n);
        advanced.advance (n);

        for (int t = 0; t < n; ++t)
            ASSERT_EQ (levels[(size_t) t], ticked.tick()) << step << ":" << t;

        for (const auto* env : { &blocked, &advanced })
        {
            ASSERT_EQ (env->stage, ticked.stage) << step;
            ASSERT_EQ (env->level, ticked.level) << step;
            ASSERT_EQ (env->progress, ticked.progress) << step;
            ASSERT_EQ (env->startLevel, ticked.startLevel) << step;
        }
    }
}

TEST (Envelope, ProcessVoiceEqualsEachEnvelopeOnItsOwn)
{
    // Four envelopes with settings and events of their own, so that stages end at different
    // samples; the reference runs the first through process and the others through advance.
    tvl::Rng rng (34);
    std::array<tvl::Envelope, 4> together, alone;
    std::vector<float> levels (16), expected (16);

    for (int step = 0; step < 4000; ++step)
    {
        for (size_t e = 0; e < together.size(); ++e)
        {
            if (rng.uniform() < 0.05f)
                giveRandomSettings (rng, { &together[e], &alone[e] });

            const float event = rng.uniform();
            for (auto* env : { &together[e], &alone[e] })
            {
                if (event < 0.03f)
                    env->retrigger();
                else if (event < 0.06f)
                    env->startRelease();
            }
        }

        const int n = 1 + (int) (rng.uniform() * 16.0f);
        tvl::Envelope::processVoice (together.data(), levels.data(), n);
        alone[0].process (expected.data(), n);
        for (size_t e = 1; e < alone.size(); ++e)
            alone[e].advance (n);

        for (int t = 0; t < n; ++t)
            ASSERT_EQ (levels[(size_t) t], expected[(size_t) t]) << step << ":" << t;

        for (size_t e = 0; e < together.size(); ++e)
        {
            ASSERT_EQ (together[e].stage, alone[e].stage) << step << ":" << e;
            ASSERT_EQ (together[e].level, alone[e].level) << step << ":" << e;
            ASSERT_EQ (together[e].progress, alone[e].progress) << step << ":" << e;
            ASSERT_EQ (together[e].startLevel, alone[e].startLevel) << step << ":" << e;
        }
    }
}
