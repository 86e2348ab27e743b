/*
 * Drives whole engines to check which modulation sources can move effect parameters, how far, and
 * what the engine reports about it. Parameters and modulation slots are set by id on a prepared
 * engine, audio is rendered, and then either the left channel is compared with that of a second
 * engine or the captured offsets are compared with worked values. Audio comparisons are exact, so
 * both engines must get the same setup and notes apart from the setting under test. Offsets are
 * captured only after a render, once the sources have run.
 */
#include "engine/Engine.h"
#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{

using namespace tvl;

/** The destination choice of a parameter: its position in the modulation destination list. */
float destinationOf (const char* id)
{
    // An id that is not a modulation destination yields the list's size, one past the last valid
    // position, and nothing here reports it.
    const auto& list = modDestinations();
    return (float) (std::find (list.begin(), list.end(), findParam (id)) - list.begin());
}

void set (Engine& engine, const char* id, float value) { engine.setParam (findParam (id), value); }

// Slots are numbered from 1 here and from 0 in modSlotParam, so slot 1 becomes index 0. The source
// travels as its enum value in a float, like any other choice parameter.
void route (Engine& engine, int slot, ModSource source, const char* destination, float amount)
{
    engine.setParam (modSlotParam (slot - 1, ModSlotParam::src), (float) source);
    engine.setParam (modSlotParam (slot - 1, ModSlotParam::dst), destinationOf (destination));
    engine.setParam (modSlotParam (slot - 1, ModSlotParam::amt), amount);
}

/** A prepared engine playing note 57 through the distortion at half mix, with every global
    controller at full. */
std::unique_ptr<Engine> distortedEngine()
{
    auto engine = std::make_unique<Engine>();
    engine->prepare (48000.0);
    set (*engine, "dist_on", 1.0f);
    set (*engine, "dist_drive", 0.9f);
    set (*engine, "dist_mix", 0.5f);
    set (*engine, "lfo1_shape", (float) LfoShape::square);   // +1 through the first half cycle
    set (*engine, "macro1", 1.0f);
    engine->setModWheel (1.0f);
    engine->setChannelPressure (1.0f);
    engine->noteOn (57, 0.9f);
    return engine;
}

// Each call carries on from where the last one stopped, so envelopes and LFO phases move on by n
// samples. The right channel is rendered but dropped.
std::vector<float> renderLeft (Engine& engine, int n)
{
    std::vector<float> left ((size_t) n), right ((size_t) n);
    engine.render (left.data(), right.data(), n);
    return left;
}

float captured (const Engine& engine, const char* id)
{
    // Prefilled with 99, which no expected offset equals, so an entry that the capture leaves
    // unwritten fails the test instead of passing for 0.
    std::vector<float> out (kNumParams, 99.0f);
    engine.captureModulation (out.data());
    return out[(size_t) findParam (id)];
}

TEST (FxModulation, OnlyGlobalSourcesMoveEffectParameters)
{
    struct Case
    {
        ModSource source;
        bool global;
    };

    const Case cases[] = {
        { ModSource::lfo1, true },      { ModSource::modwheel, true }, { ModSource::aftertouch, true },
        { ModSource::macro1, true },    { ModSource::env1, false },    { ModSource::velocity, false },
        { ModSource::note, false },     { ModSource::note_random, false },
    };

    auto reference = distortedEngine();
    const auto plain = renderLeft (*reference, 2048);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.source);
        auto engine = distortedEngine();
        route (*engine, 1, c.source, "dist_mix", 0.3f);
        const auto out = renderLeft (*engine, 2048);

        // Global sources stand at 1, so the offset is the whole amount, 1 * 0.3. Velocity, played
        // at 0.9, would show up as 0.27 if it got through.
        EXPECT_FLOAT_EQ (captured (*engine, "dist_mix"), c.global ? 0.3f : 0.0f);

        if (c.global)
            EXPECT_NE (out, plain);
        else
            EXPECT_EQ (out, plain);
    }
}

TEST (FxModulation, ModulatedValuesReachTheRackClampedToTheirRange)
{
    auto atMaximum = distortedEngine();
    set (*atMaximum, "dist_mix", 1.0f);

    // 0.5 + 0.8 + 0.7 in normalised units clamps to the top of the range.
    auto pushedPast = distortedEngine();
    // The fixture raises only macro1, so macro2 has to be set for the second slot to add its 0.7.
    set (*pushedPast, "macro2", 1.0f);
    route (*pushedPast, 1, ModSource::macro1, "dist_mix", 0.8f);
    route (*pushedPast, 2, ModSource::macro2, "dist_mix", 0.7f);

    // A macro at 0 gives an offset of exactly 0: the plain value.
    auto unmoved = distortedEngine();
    set (*unmoved, "macro1", 0.0f);
    route (*unmoved, 1, ModSource::macro1, "dist_mix", 1.0f);
    auto reference = distortedEngine();

    EXPECT_EQ (renderLeft (*pushedPast, 1000), renderLeft (*atMaximum, 1000));
    EXPECT_EQ (renderLeft (*unmoved, 1000), renderLeft (*reference, 1000));
}

TEST (FxModulation, LfoSourcesTakeTheirShapeAtTheGlobalPhase)
{
    struct Case
    {
        LfoShape shape;
        float (*expected) (float phase, float held);
    };

    // The formulas need only hold near phase 0.3: there the triangle is falling, at 2 - 1.2 = 0.8,
    // the rising saw is at -0.4 and the custom shape at 0.2.
    const Case cases[] = {
        { LfoShape::sine, [] (float p, float) { return std::sin (2.0f * std::numbers::pi_v<float> * p); } },
        { LfoShape::triangle, [] (float p, float) { return 2.0f - 4.0f * p; } },   // p near 0.3
        { LfoShape::saw_up, [] (float p, float) { return 2.0f * p - 1.0f; } },
        { LfoShape::saw_down, [] (float p, float) { return 1.0f - 2.0f * p; } },
        { LfoShape::square, [] (float, float) { return 1.0f; } },
        { LfoShape::sample_hold, [] (float, float held) { return held; } },
        { LfoShape::custom, [] (float p, float) { return 4.0f * p - 1.0f; } },     // the default drawn triangle
        { (LfoShape) 7, [] (float p, float) { return 4.0f * p - 1.0f; } },        // past the last shape: clamped to custom
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.shape);
        auto engine = std::make_unique<Engine>();
        engine->prepare (48000.0);
        set (*engine, "lfo3_shape", (float) c.shape);
        set (*engine, "lfo3_rate", 1.0f);
        route (*engine, 4, ModSource::lfo3, "rev_size", 0.5f);
        renderLeft (*engine, 62400);   // 1.3 s: one wrap, which draws the held value, then phase 0.3

        // LFO indices start at 0, so 2 is lfo3. The expected value uses the phase read back, not
        // 0.3 itself, so small phase rounding does not count against the shape.
        const float phase = engine->getLfoPhase (2);
        ASSERT_NEAR (phase, 0.3f, 1e-3f);

        // The table interpolation and the sine differ from the formulas by float rounding only.
        const float expected = 0.5f * c.expected (phase, engine->getLfoRandom (2));
        EXPECT_NEAR (captured (*engine, "rev_size"), expected, 1e-6f);
    }
}

TEST (FxModulation, CaptureReportsTheNewestVoiceAndTheGlobalEffectOffsets)
{
    auto engine = std::make_unique<Engine>();
    engine->prepare (48000.0);
    set (*engine, "macro1", 0.5f);
    route (*engine, 1, ModSource::velocity, "osc_a_level", 0.4f);
    route (*engine, 2, ModSource::velocity, "dly_mix", 1.0f);   // per voice: no effect offset
    route (*engine, 3, ModSource::macro1, "dly_mix", -0.6f);
    route (*engine, 4, ModSource::macro1, "osc_a_pos", 0.2f);

    // The two velocities tell the voices apart: the older note would give 0.4 * 0.5 = 0.2, the
    // newer gives 0.4 * 1.
    engine->noteOn (60, 0.5f);
    renderLeft (*engine, 64);
    engine->noteOn (64, 1.0f);
    renderLeft (*engine, 64);

    EXPECT_FLOAT_EQ (captured (*engine, "osc_a_level"), 0.4f);   // velocity 1 of the newer voice
    EXPECT_FLOAT_EQ (captured (*engine, "osc_a_pos"), 0.1f);
    // Only the macro counts, 0.5 * -0.6. Adding the velocity route would give 0.7.
    EXPECT_FLOAT_EQ (captured (*engine, "dly_mix"), -0.3f);
    EXPECT_FLOAT_EQ (captured (*engine, "flt_cutoff"), 0.0f);

    engine->allNotesOff();

    // Gives the releases up to 20 * 4800 samples, two seconds, to finish.
    for (int i = 0; i < 20 && engine->activeVoices() > 0; ++i)
        renderLeft (*engine, 4800);

    ASSERT_EQ (engine->activeVoices(), 0);
    // With no voice left, oscillator offsets read 0 even when a macro drives them, while the
    // effect offset stays.
    EXPECT_FLOAT_EQ (captured (*engine, "osc_a_level"), 0.0f);
    EXPECT_FLOAT_EQ (captured (*engine, "osc_a_pos"), 0.0f);
    EXPECT_FLOAT_EQ (captured (*engine, "dly_mix"), -0.3f);
}

} // namespace
