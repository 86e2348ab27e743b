#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace tvl;

/** A prepared engine rendering through its voices, with helpers by parameter identifier. */
struct VoiceFixture : ::testing::Test
{
    void SetUp() override
    {
        engine->prepare (48000.0);
        set ("osc_a_rand_phase", 0.0f);
    }

    void set (const char* id, float value) { engine->setParam (findParam (id), value); }

    /** Peak absolute output of the left channel over n samples. */
    float renderPeak (int n)
    {
        std::vector<float> left ((size_t) n), right ((size_t) n);
        engine->render (left.data(), right.data(), n);
        float peak = 0.0f;
        for (float x : left)
            peak = std::max (peak, std::abs (x));
        return peak;
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F (VoiceFixture, FiltersAreClearedOnAStartFromIdleButKeptOnARestartWhileSounding)
{
    // A ladder at full resonance oscillates on its own once excited, so its memories are audible
    // with every source switched off.
    set ("flt_type", (float) FilterType::ladder_lp24);
    set ("flt_cutoff", 1000.0f);
    set ("flt_reso", 1.0f);
    engine->noteOn (60, 1.0f);
    renderPeak (4800);

    set ("osc_a_on", 0.0f);
    engine->noteOn (60, 1.0f);
    EXPECT_GT (renderPeak (4800), 0.01f);

    engine->noteOff (60);
    while (engine->activeVoices() > 0)
        renderPeak (1024);

    engine->noteOn (60, 1.0f);
    EXPECT_EQ (renderPeak (4800), 0.0f);
}

TEST_F (VoiceFixture, GlideOfOneSecondCoversNinetyFivePercentInOneSecond)
{
    set ("glide", 1.0f);
    engine->noteOn (60, 1.0f);
    engine->noteOff (60);
    engine->noteOn (72, 1.0f);
    const auto& voice = engine->getVoices()[(size_t) (engine->getVoices()[0].note == 72 ? 0 : 1)];
    EXPECT_EQ (voice.pitch, 60.0f);

    renderPeak (48000);
    // Three time constants; per-step evaluation makes it exact up to rounding.
    EXPECT_NEAR (voice.pitch, 72.0f - 12.0f * std::exp (-3.0f), 1e-3f);

    set ("glide", 0.0f);
    renderPeak (16);
    EXPECT_EQ (voice.pitch, 72.0f);
}

TEST_F (VoiceFixture, NoteSourceIsTheDistanceFromMiddleCInFiveOctaves)
{
    struct Case { int note; float expected; };
    const Case cases[] = { { 60, 0.0f }, { 120, 1.0f }, { 0, -1.0f }, { 90, 0.5f } };

    const int pos = findParam ("osc_a_pos");
    set ("mod1_src", (float) ModSource::note);
    set ("mod1_dst", 1.0f);   // the first modulatable parameter, "osc_a_pos"
    set ("mod1_amt", 0.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        engine->noteOn (c.note, 1.0f);
        renderPeak (16);
        const int v = (int) (std::find_if (engine->getVoices().begin(), engine->getVoices().end(),
                                           [&] (const Voice& voice) { return voice.note == c.note && voice.gate; })
                             - engine->getVoices().begin());
        EXPECT_FLOAT_EQ (engine->getVoices()[(size_t) v].modOffsets[(size_t) pos], 0.5f * c.expected);
        engine->allNotesOff();
    }
}

TEST_F (VoiceFixture, AnLfoRoutedMidNoteGivesTheValueItWouldHaveHadAllAlong)
{
    // Voices evaluate only the LFOs the matrix reads; one that a slot picks up while the note
    // sounds must still give the value of its last step. The second engine has the slot from
    // the start; the LFOs draw alike in both, so their states agree.
    auto routedFromStart = std::make_unique<Engine>();
    routedFromStart->prepare (48000.0);
    const int pos = findParam ("osc_a_pos");

    for (auto* e : { engine.get(), routedFromStart.get() })
    {
        e->setParam (findParam ("osc_a_rand_phase"), 0.0f);
        e->setParam (findParam ("lfo3_shape"), (float) LfoShape::triangle);
        e->setParam (findParam ("lfo3_rate"), 7.0f);
        e->setParam (findParam ("mod2_dst"), 1.0f);   // "osc_a_pos"
        e->setParam (findParam ("mod2_amt"), 0.5f);
        e->noteOn (60, 1.0f);
    }

    routedFromStart->setParam (findParam ("mod2_src"), (float) ModSource::lfo3);
    std::vector<float> left (16), right (16);

    for (int step = 0; step < 40; ++step)
    {
        if (step == 25)
            set ("mod2_src", (float) ModSource::lfo3);

        engine->render (left.data(), right.data(), 16);
        routedFromStart->render (left.data(), right.data(), 16);

        if (step >= 25)
        {
            ASSERT_EQ (engine->getVoices()[0].modOffsets[(size_t) pos], routedFromStart->getVoices()[0].modOffsets[(size_t) pos]) << step;
        }
    }

    EXPECT_NE (engine->getVoices()[0].modOffsets[(size_t) pos], 0.0f);
}

TEST_F (VoiceFixture, BothRouteGoesThroughFilterOneInSerialAndHalfEachWayInParallel)
{
    set ("osc_a_route", 2.0f);   // both
    set ("flt_cutoff", 40.0f);   // filter 1 removes the 440 Hz tone
    set ("flt_reso", 0.0f);

    const auto peakFor = [&] (float routing)
    {
        set ("flt_routing", routing);
        engine->noteOn (69, 1.0f);
        renderPeak (4800);
        const float peak = renderPeak (4800);
        engine->allNotesOff();
        while (engine->activeVoices() > 0)
            renderPeak (1024);
        return peak;
    };

    set ("flt_on", 0.0f);
    const float dry = peakFor (0.0f);
    set ("flt_on", 1.0f);
    const float serial = peakFor (0.0f);
    const float parallel = peakFor (1.0f);

    EXPECT_LT (serial, dry * 0.02f);
    // Half passes filter 2 (off); the other half adds a few percent through the low-pass.
    EXPECT_NEAR (parallel, dry * 0.5f, dry * 0.02f);
}

TEST_F (VoiceFixture, WarpSourcesAreThisStepsForEarlierOscillatorsAndThePreviousStepsOtherwise)
{
    // Oscillator A is silent in the mix (level 0) but still modulates: itself through its output
    // of the previous step, oscillator C through its output of the same step. C goes straight out
    // at unity gain, so the voice's output must equal a hand-wired pair of oscillators exactly.
    set ("master", 0.0f);
    set ("env1_attack", 0.0f);
    set ("osc_a_level", 0.0f);
    set ("osc_a_warp1", (float) WarpMode::fm_a);
    set ("osc_a_warp1_amt", 0.3f);
    set ("osc_c_on", 1.0f);
    set ("osc_c_rand_phase", 0.0f);
    set ("osc_c_route", 3.0f);   // direct
    set ("osc_c_warp1", (float) WarpMode::fm_a);
    set ("osc_c_warp1_amt", 0.5f);
    engine->prepare (48000.0);   // starts the master gain at 0 dB without a glide

    engine->noteOn (60, 1.0f);
    const int n = 4 * kRenderStep;
    std::vector<float> left ((size_t) n), right ((size_t) n);
    engine->render (left.data(), right.data(), n);

    WavetableOsc a, c;
    Rng unused;
    a.start (0.0f, unused);
    c.start (0.0f, unused);

    WavetableOsc::Settings settingsA, settingsC;
    settingsA.table = settingsC.table = engine->getBank().tables[0].get();
    settingsA.level = 0.0f;
    settingsA.warp1 = settingsC.warp1 = WarpMode::fm_a;
    settingsA.warp1Amount = 0.3f;
    settingsC.warp1Amount = 0.5f;

    const float baseHz = 440.0f * std::exp2 ((60.0f - 69.0f) / 12.0f);
    std::array<float, kRenderStep> previousA {}, currentA {}, scratch {};
    std::vector<float> expected ((size_t) n);

    for (int i = 0; i < n; i += kRenderStep)
    {
        settingsA.warp1Source = previousA.data();
        a.render (settingsA, baseHz, 48000.0f, scratch.data(), scratch.data(), currentA.data(), kRenderStep);
        settingsC.warp1Source = currentA.data();
        std::array<float, kRenderStep> mono {}, right16 {};
        c.render (settingsC, baseHz, 48000.0f, expected.data() + i, right16.data(), mono.data(), kRenderStep);
        previousA = currentA;
    }

    EXPECT_EQ (left, expected);
}

} // namespace
