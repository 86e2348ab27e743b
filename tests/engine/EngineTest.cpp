/*
 * Checks the engine as a whole through its public calls: pitch and level of the output, parameter
 * limits, tempo and transport, table choice, and the rule that rendering and note handling do not
 * allocate. Most tests start from preparedEngine, set parameters by identifier, and then examine
 * the rendered buffers or the engine's getters. Expected figures are worked out from the 48 kHz
 * rate, a tempo of 120 beats a minute and a master default of -6 dB. The allocation tests call the
 * engine with buffers made beforehand, because the render helper here allocates its own.
 */
#include "engine/Engine.h"
#include "tests/support/AllocationCount.h"
#include "params/Divisions.h"
#include "params/ModDestinations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

using namespace tvl;

struct Stereo
{
    std::vector<float> left, right;
};

Stereo render (Engine& engine, int n)
{
    Stereo out { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };
    engine.render (out.left.data(), out.right.data(), n);
    return out;
}

void set (Engine& engine, const char* id, float value) { engine.setParam (findParam (id), value); }

std::unique_ptr<Engine> preparedEngine()
{
    auto engine = std::make_unique<Engine>();
    engine->prepare (48000.0);
    return engine;
}

/** Frequency from the rising zero crossings, interpolated, over the whole buffer. */
double frequencyOf (const std::vector<float>& x, double sampleRate)
{
    // Negative means that no crossing has been found yet, since a real position is at least 0.
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = 1; i < x.size(); ++i)
    {
        // Only the left side is strict, so a sample of exactly zero counts once, on the way up
        // from a negative one, and not again on the next step.
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Places the crossing between the two samples by a straight line: from -0.25 to 0.75
            // the fraction is -0.25 / -1.0 = 0.25 of a sample after i - 1.
            const double at = (double) (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }

    // The crossings enclose one period fewer than their number: three of them from 10 to 210 give
    // 2 * 48000 / 200 = 480 Hz. With fewer than two there is no period to measure, and the result
    // is 0.
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

TEST (Engine, DefaultPatchPlaysNote69AsA440HzSineAtTheLevelTimesMaster)
{
    auto engine = preparedEngine();
    engine->noteOn (69, 1.0f);
    render (*engine, 4800);   // past the 2 ms attack and most of the curved decay to sustain 1
    const auto tone = render (*engine, 48000);

    EXPECT_NEAR (frequencyOf (tone.left, 48000.0), 440.0, 0.01);

    // Oscillator level 0.75 at centre pan, sustain 1, master -6 dB, times the sine of frame 0,
    // which the table's common peak normalisation leaves below 1. The open 20 kHz low-pass
    // passes 440 Hz within 0.1 %.
    const auto& table = *engine->getBank().tables[0];
    const auto frame0 = table.data.begin() + (std::ptrdiff_t) Wavetable::blockOffset (0, 0);
    // Compared by magnitude, because the largest sample may be a negative one; the outer abs then
    // drops its sign.
    const float sinePeak = std::abs (*std::max_element (frame0, frame0 + kFrameSize,
                                                        [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    // The level and the master gain multiply to about 0.75 * 0.501 = 0.376 of the sine's peak.
    const float expected = 0.75f * std::pow (10.0f, -6.0f / 20.0f) * sinePeak;
    const float peak = *std::max_element (tone.left.begin(), tone.left.end());
    EXPECT_NEAR (peak, expected, expected * 0.002f);
}

TEST (Engine, TwoEnginesFedTheSameCallsRenderBitIdenticalAudio)
{
    auto a = preparedEngine();
    auto b = preparedEngine();

    // Unison, noise, a modulating LFO and reverb are all in use, so any state that differed from
    // one engine to the other, such as a random sequence, would have a way into the output.
    for (auto* engine : { a.get(), b.get() })
    {
        set (*engine, "osc_a_unison", 5.0f);
        set (*engine, "noise_on", 1.0f);
        set (*engine, "lfo1_shape", 5.0f);
        set (*engine, "lfo1_rate", 30.0f);
        set (*engine, "mod1_src", (float) ModSource::lfo1);
        set (*engine, "mod1_dst", 3.0f);
        set (*engine, "mod1_amt", 0.5f);
        set (*engine, "rev_on", 1.0f);
    }

    // Uneven block sizes, with an empty one among them, carry the comparison across short and long
    // renders alike.
    const int sizes[] = { 100, 17, 0, 512, 3, 256 };

    for (int i = 0; i < 6; ++i)
    {
        for (auto* engine : { a.get(), b.get() })
        {
            engine->noteOn (48 + 5 * i, 0.8f);
            // Each note ends two blocks after it began, so 48 from the first block is released in
            // the third and held and releasing notes overlap.
            if (i > 1)
                engine->noteOff (48 + 5 * (i - 2));
        }

        const auto outA = render (*a, sizes[i]);
        const auto outB = render (*b, sizes[i]);
        EXPECT_EQ (outA.left, outB.left);
        EXPECT_EQ (outA.right, outB.right);
    }
}

TEST (Engine, RenderOfZeroSamplesKeepsTheBeatAndSeventeenIsOneStepOfSixteenAndOneOfOne)
{
    auto whole = preparedEngine();
    auto split = preparedEngine();

    for (auto* engine : { whole.get(), split.get() })
    {
        set (*engine, "osc_a_rand_phase", 0.0f);
        engine->noteOn (60, 1.0f);
    }

    const double beatBefore = whole->getBeatPosition();
    float untouched = 7.0f;
    // The right pointer is one past the variable, which may be formed but not written through.
    // With zero samples the engine must write to neither channel.
    whole->render (&untouched, &untouched + 1, 0);
    EXPECT_EQ (whole->getBeatPosition(), beatBefore);
    EXPECT_EQ (untouched, 7.0f);

    // A call for 17 samples is worked as steps of 16 and 1, so two calls of those sizes must give
    // exactly the same samples.
    const auto one = render (*whole, 17);
    auto first = render (*split, 16);
    const auto second = render (*split, 1);
    first.left.push_back (second.left[0]);
    EXPECT_EQ (one.left, first.left);
    // At two beats a second, 17 samples are 34 / 48000 of a beat, about 0.00071. The empty render
    // added nothing to it.
    EXPECT_DOUBLE_EQ (whole->getBeatPosition(), 17.0 * 120.0 / 60.0 / 48000.0);
}

TEST (Engine, RenderBeforePrepareIsSilent)
{
    // Built directly, because preparedEngine would already have called prepare. The held note
    // shows that the silence is not just a lack of notes.
    auto engine = std::make_unique<Engine>();
    engine->noteOn (69, 1.0f);
    const auto out = render (*engine, 256);
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float x) { return x == 0.0f; }));
}

TEST (Engine, SetParamIgnoresIndicesOutsideTheTableAndNonFiniteValues)
{
    auto engine = preparedEngine();
    const int cutoff = findParam ("flt_cutoff");
    engine->setParam (cutoff, 500.0f);
    // The normalised value is read separately from the plain one, so a rejected write has to leave
    // both as they were.
    const float norm = engine->getNormValue (cutoff);

    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        engine->setParam (cutoff, bad);
        EXPECT_EQ (engine->param (cutoff), 500.0f);
        EXPECT_EQ (engine->getNormValue (cutoff), norm);
    }

    // One below the first valid index and one past the last.
    engine->setParam (-1, 1.0f);
    engine->setParam (kNumParams, 1.0f);
    engine->setParam (cutoff, 500.0f);
    EXPECT_EQ (engine->getNormValue (cutoff), norm);
}

TEST (Engine, SetParamClampsFiniteValuesToTheParameterRangeAndOutputStaysFinite)
{
    auto engine = preparedEngine();
    engine->noteOn (60, 1.0f);

    for (int p = 0; p < kNumParams; ++p)
    {
        const auto& spec = paramSpecs()[(size_t) p];
        const float span = spec.max - spec.min;

        // For a range of 20 to 100 the first two values are 180 and -60. The last two are near the
        // limit of a float but still finite, so they are clamped, not ignored as infinity is.
        for (float bad : { spec.max + span, spec.min - span, 3.0e38f, -3.0e38f })
        {
            SCOPED_TRACE (spec.id + " = " + std::to_string (bad));
            engine->setParam (p, bad);
            EXPECT_GE (engine->param (p), spec.min);
            EXPECT_LE (engine->param (p), spec.max);

            const auto out = render (*engine, 256);
            ASSERT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float x) { return std::isfinite (x); }));
            ASSERT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float x) { return std::isfinite (x); }));
            // Back to the default, so the next parameter is tried on the default patch and not on
            // leftovers of this one.
            engine->setParam (p, spec.defaultValue);
        }
    }
}

TEST (Engine, MasterGainStartsAtItsLevelAndGlidesWithFiveMillisecondSmoothing)
{
    auto engine = preparedEngine();
    // The gain is at its target of about 0.501 straight after prepare, with no fade up from zero.
    EXPECT_FLOAT_EQ (engine->getMasterGain(), std::pow (10.0f, -6.0f / 20.0f));

    set (*engine, "master", 0.0f);
    // 240 samples are 5 ms, after which the distance to the new gain of 1 has shrunk to 1/e: 1 -
    // 0.499 * 0.368 is about 0.816.
    render (*engine, 240);   // one time constant
    const float start = std::pow (10.0f, -6.0f / 20.0f);
    EXPECT_NEAR (engine->getMasterGain(), 1.0f - (1.0f - start) * std::exp (-1.0f), 1e-4f);
}

TEST (Engine, GlobalLfoFollowsTheTempoFreeOrTheHostBeat)
{
    auto engine = preparedEngine();
    set (*engine, "lfo1_sync", 1.0f);
    // The factor of 4 turns a fraction of a whole note into beats, so a division of 1/4 would give
    // one beat per cycle.
    const float beatsPerCycle = lfoDivision ((int) engine->param (findParam ("lfo1_div"))) * 4.0f;

    render (*engine, 4800);
    // With no transport set, 4800 samples are 0.1 s, or 0.2 beats.
    EXPECT_NEAR (engine->getLfoPhase (0), 0.2f / beatsPerCycle, 1e-5f);

    // The phase must now jump to the host's position instead of running on from its own, and then
    // advance by the 16 rendered samples.
    engine->setTransport (true, 0.3 * beatsPerCycle);
    render (*engine, 16);
    EXPECT_NEAR (engine->getLfoPhase (0), 0.3f + 16.0f * 2.0f / 48000.0f / beatsPerCycle, 1e-5f);
}

TEST (Engine, TableForFallsBackToTableZeroForAnEmptyUserSlot)
{
    auto engine = preparedEngine();
    set (*engine, "osc_b_table", (float) kUserTableChoice);
    EXPECT_EQ (engine->tableFor (1), engine->getBank().tables[0].get());

    const auto user = Wavetable::fromCycles ("User", { std::vector<float> (2048, 0.0f) });
    // The table is silent, which does not matter here: the check compares addresses, not contents.
    engine->setUserTable (1, user);
    EXPECT_EQ (engine->tableFor (1), user.get());

    // The user table is still in its slot, but a built-in choice takes precedence over it.
    set (*engine, "osc_b_table", 3.0f);
    EXPECT_EQ (engine->tableFor (1), engine->getBank().tables[3].get());
}

TEST (Engine, OnlyLfosControllersAndMacrosAreGlobalSources)
{
    for (int s = 0; s < kNumModSources; ++s)
    {
        SCOPED_TRACE (s);
        // The bounds are positions in ModSource, so adding or moving a source there means changing
        // them too.
        const bool expected = (s >= 5 && s <= 12) || (s >= 15 && s <= 20);
        EXPECT_EQ (Engine::isGlobalSource ((ModSource) s), expected);
    }
}

TEST (Engine, AllocationCountSeesEveryFormOfNew)
{
    if (! allocation_count::hooksActive)
        GTEST_SKIP() << "a sanitizer's allocator replaces the counting hooks";

    // A zero in the tests below proves nothing unless each of these is counted.
    struct alignas (64) Wide { float lanes[16]; };
    // Each of the six lines below allocates once, which makes the expected count. Wide asks for
    // 64-byte alignment to reach the aligned forms of new. A compiler may remove an unused pair of
    // new and delete, so the pointers go through escape.
    allocation_count::Scope allocations;
    delete allocation_count::escape (new int (1));
    delete[] allocation_count::escape (new int[4]);
    delete allocation_count::escape (new (std::nothrow) int (2));
    delete allocation_count::escape (new Wide);
    delete[] allocation_count::escape (new Wide[2]);
    std::free (allocation_count::escape (std::malloc (8)));
    EXPECT_EQ (allocations.count(), 6);
}

TEST (Engine, RenderingAndNotesAllocateNothing)
{
    if (! allocation_count::hooksActive)
        GTEST_SKIP() << "a sanitizer's allocator replaces the counting hooks";

    auto engine = preparedEngine();

    // Turns on whatever has an on switch, so that an allocation in an optional section is not
    // missed because the section was idle.
    for (int p = 0; p < kNumParams; ++p)
        if (paramSpecs()[(size_t) p].id.size() > 3 && paramSpecs()[(size_t) p].id.ends_with ("_on"))
            engine->setParam (p, 1.0f);

    set (*engine, "chord_on", 1.0f);
    set (*engine, "mod1_src", (float) ModSource::lfo1);
    set (*engine, "mod1_dst", 1.0f);
    set (*engine, "mod1_amt", 0.5f);
    set (*engine, "lfo1_shape", (float) LfoShape::custom);
    std::vector<float> left (512), right (512);

    allocation_count::Scope allocations;

    for (int block = 0; block < 20; ++block)
    {
        engine->noteOn (40 + block, 0.9f);
        engine->render (left.data(), right.data(), 512);
        // Releases the key of three blocks earlier. In the first three blocks that is 37 to 39,
        // which were not pressed, so unmatched note-offs are counted too.
        engine->noteOff (40 + block - 3);
    }

    engine->allNotesOff();
    engine->render (left.data(), right.data(), 100);
    EXPECT_EQ (allocations.count(), 0);
}

TEST (Engine, ArpeggiatorAndEffectModulationAllocateNothing)
{
    if (! allocation_count::hooksActive)
        GTEST_SKIP() << "a sanitizer's allocator replaces the counting hooks";

    auto engine = preparedEngine();
    set (*engine, "arp_on", 1.0f);
    set (*engine, "arp_div", 16.0f);   // 1/32: many steps per block
    set (*engine, "chord_on", 1.0f);
    set (*engine, "dly_on", 1.0f);
    set (*engine, "mod1_src", (float) ModSource::lfo1);
    // A destination is set by its position in modDestinations, not by its parameter index, so the
    // position is looked up.
    set (*engine, "mod1_dst", (float) (std::find (modDestinations().begin(), modDestinations().end(),
                                                  findParam ("dly_mix")) - modDestinations().begin()));
    set (*engine, "mod1_amt", 0.5f);
    set (*engine, "lfo1_shape", (float) LfoShape::custom);
    std::vector<float> left (512), right (512), offsets (kNumParams);

    allocation_count::Scope allocations;

    for (int block = 0; block < 24; ++block)
    {
        // Mode, octaves and latch change while keys are held, so switching between them falls
        // inside the counted part as well.
        set (*engine, "arp_mode", (float) (block % 6));
        set (*engine, "arp_octaves", (float) (1 + block % 4));
        set (*engine, "arp_latch", block % 8 < 4 ? 1.0f : 0.0f);
        // The transport is stopped for twelve blocks and then runs. It is given the engine's own
        // beat, so the start brings no jump in position.
        engine->setTransport (block >= 12, engine->getBeatPosition());
        engine->noteOn (40 + block, 0.9f);
        engine->render (left.data(), right.data(), 512);
        engine->noteOff (40 + block - 2);
        engine->captureModulation (offsets.data());
    }

    // Switching the arpeggiator off with keys still held, and rendering after it, is counted too.
    set (*engine, "arp_on", 0.0f);
    engine->render (left.data(), right.data(), 100);
    engine->allNotesOff();
    EXPECT_EQ (allocations.count(), 0);
}

} // namespace
