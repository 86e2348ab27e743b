/*
 * Plays notes into a whole Engine with its arpeggiator on and reads the result from the voices:
 * which notes start, at which sample, and when their gates end. The fixture's play() renders in
 * control steps and compares the voices before and after each one, and the tests check the lists
 * it gathers. Sample counts run from the last reset of position. Several tests build a fresh
 * engine per case, which must be prepared and switched to arpeggio again before its first note.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using namespace tvl;

// At 120 bpm and 48 kHz the default division 1/16 is a quarter beat: 6000 samples.
constexpr int kStepSamples = 6000;

/** A prepared engine at 48 kHz with the arpeggiator on, rendered one control step at a time so
    that every step start and gate end is seen at the sample where it happens. */
struct ArpFixture : ::testing::Test
{
    struct Start
    {
        // First sample of the control step in which the voices started, not the exact moment
        // within it.
        int sample;
        std::vector<int> notes;   // in start order
    };

    void SetUp() override
    {
        engine->prepare (48000.0);
        set ("arp_on", 1.0f);
    }

    void set (const char* id, float value) { engine->setParam (findParam (id), value); }

    void render (int n)
    {
        std::vector<float> left ((size_t) n), right ((size_t) n);
        engine->render (left.data(), right.data(), n);
        output.insert (output.end(), left.begin(), left.end());
        position += n;
    }

    /** Renders n samples and returns the steps started in them. Gate ends go to `releases`. */
    std::vector<Start> play (int n)
    {
        std::vector<Start> starts;

        // Goes in whole control steps, so an n that is no multiple of kRenderStep is rounded up.
        for (int done = 0; done < n; done += kRenderStep)
        {
            // The engine numbers its voice starts, so a voice whose age is above this count was
            // started during the render below. That also catches a voice taken over by a new note
            // while its gate was already on.
            const auto counterBefore = engine->getNumVoiceStarts();
            std::array<bool, kNumVoices> gatedBefore {};

            for (int v = 0; v < kNumVoices; ++v)
                gatedBefore[(size_t) v] = engine->getVoices()[(size_t) v].gate;

            const int at = position;
            render (kRenderStep);

            std::vector<const Voice*> started;

            for (const auto& voice : engine->getVoices())
                if (voice.age > counterBefore)
                    started.push_back (&voice);

            // Voices come in the order of their slots; sorting by age puts them in the order they
            // were started, which the chord cases rely on.
            std::sort (started.begin(), started.end(), [] (auto* a, auto* b) { return a->age < b->age; });

            if (! started.empty())
            {
                starts.push_back ({ at, {} });
                for (const auto* voice : started)
                    starts.back().notes.push_back (voice->note);
            }

            // Counts a gate that was on before the control step and off after it. A voice released
            // and restarted within the same step is not listed.
            for (int v = 0; v < kNumVoices; ++v)
                if (gatedBefore[(size_t) v] && ! engine->getVoices()[(size_t) v].gate)
                    releases.push_back (at);
        }

        return starts;
    }

    /** The notes of n steps' worth of samples, flattened in start order. */
    std::vector<int> notesOfSteps (int steps)
    {
        std::vector<int> notes;

        for (const auto& start : play (steps * kStepSamples))
            notes.insert (notes.end(), start.notes.begin(), start.notes.end());

        return notes;
    }

    static std::vector<int> samplesOf (const std::vector<Start>& starts)
    {
        std::vector<int> samples;

        for (const auto& start : starts)
            samples.push_back (start.sample);

        return samples;
    }

    int gatedVoices() const
    {
        return (int) std::count_if (engine->getVoices().begin(), engine->getVoices().end(), [] (const Voice& v) { return v.gate; });
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<int> releases;
    std::vector<float> output;   // left channel of everything rendered
    // Samples rendered so far. It does not follow a replaced engine, so a test that checks sample
    // numbers after a swap has to set it to zero.
    int position = 0;
};

TEST_F (ArpFixture, SequencesFollowModeAndOctaves)
{
    struct Case
    {
        ArpMode mode;
        int octaves;
        std::vector<int> keys;       // in the order they go down
        std::vector<int> expected;   // notes of the first steps, chord steps flattened
    };

    // Octaves follow one another, and notes past the top stop at 127: keys 100 and 120 over four
    // octaves give 100 120, 112 127, 124 127, 127 127. Up and down does not repeat its end notes.
    // Order mode keeps the order of the keys. A chord step plays one octave of the chord, and of
    // ten held keys just the lowest eight sound.
    const Case cases[] = {
        { ArpMode::up, 2, { 67, 60, 64 }, { 60, 64, 67, 72, 76, 79, 60 } },
        { ArpMode::down, 1, { 60, 64, 67 }, { 67, 64, 60, 67 } },
        { ArpMode::down, 2, { 64, 60 }, { 76, 72, 64, 60, 76 } },
        { ArpMode::updown, 1, { 60, 64, 67 }, { 60, 64, 67, 64, 60, 64 } },
        { ArpMode::updown, 1, { 64, 60 }, { 60, 64, 60, 64 } },
        { ArpMode::updown, 2, { 60, 64, 67 }, { 60, 64, 67, 72, 76, 79, 76, 72, 67, 64, 60 } },
        { ArpMode::order, 2, { 67, 60, 64 }, { 67, 60, 64, 79, 72, 76, 67 } },
        { ArpMode::up, 4, { 120, 100 }, { 100, 120, 112, 127, 124, 127, 127, 127, 100 } },
        { ArpMode::chord, 3, { 64, 60, 67 }, { 60, 64, 67, 72, 76, 79, 84, 88, 91, 60, 64, 67 } },
        { ArpMode::chord, 1, { 69, 68, 67, 66, 65, 64, 63, 62, 61, 60 },
          { 60, 61, 62, 63, 64, 65, 66, 67, 60, 61, 62, 63, 64, 65, 66, 67 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.mode * 10 + c.octaves);
        engine = std::make_unique<Engine>();
        engine->prepare (48000.0);
        set ("arp_on", 1.0f);
        set ("arp_mode", (float) c.mode);
        set ("arp_octaves", (float) c.octaves);

        for (int key : c.keys)
            engine->noteOn (key, 0.8f);

        // For chords the flattened list is divided by the notes in a step: 12 notes from three
        // keys are 4 steps, and 16 notes from ten keys, of which eight sound, are 2.
        const int steps = c.mode == ArpMode::chord ? (int) c.expected.size() / std::min ((int) c.keys.size(), 8)
                                                   : (int) c.expected.size();
        EXPECT_EQ (notesOfSteps (steps), c.expected);
    }
}

TEST_F (ArpFixture, RandomModeDrawsFromTheHeldNotesAndTwoEnginesAgree)
{
    auto twin = std::make_unique<Engine>();
    twin->prepare (48000.0);

    // Both engines get the same calls in the same order, as their outputs are compared sample for
    // sample below.
    for (auto* e : { engine.get(), twin.get() })
    {
        e->setParam (findParam ("arp_on"), 1.0f);
        e->setParam (findParam ("arp_mode"), (float) ArpMode::random);
        e->setParam (findParam ("arp_octaves"), 2.0f);
        e->noteOn (60, 0.7f);
        e->noteOn (63, 1.0f);
    }

    const auto notes = notesOfSteps (64);
    std::vector<float> twinOutput;

    // Rendered in the same block size as play() uses, so that block boundaries cannot cause a
    // difference.
    for (int i = 0; i < 64 * kStepSamples; i += kRenderStep)
    {
        float left[kRenderStep], right[kRenderStep];
        twin->render (left, right, kRenderStep);
        twinOutput.insert (twinOutput.end(), left, left + kRenderStep);
    }

    ASSERT_EQ (notes.size(), 64u);

    // The two held notes over two octaves make four. With even draws, the chance that a given one
    // is missing from 64 steps is 0.75 to the 64th power, about one in a hundred million.
    for (int note : { 60, 63, 72, 75 })
        EXPECT_NE (std::count (notes.begin(), notes.end(), note), 0) << note;

    EXPECT_EQ (std::count_if (notes.begin(), notes.end(), [] (int n) { return n != 60 && n != 63 && n != 72 && n != 75; }), 0);
    EXPECT_EQ (twinOutput, output);

    // Every step plays with the velocity of the first held note.
    for (const auto& voice : engine->getVoices())
    {
        if (voice.age > 0)
        {
            EXPECT_EQ (voice.velocity, 0.7f);
        }
    }
}

TEST_F (ArpFixture, StepsFallOnTheSixteenthGridAndSwingDelaysOddSteps)
{
    struct Case
    {
        bool hostClock;
        float swing;
        std::vector<int> expected;   // step starts in samples; swung steps land on the control step containing them
    };

    // Swing delays an odd step by that share of a step: 0.5 of 6000 is 3000, so step 1 is due at
    // 9000. The expected values fit a control step of 16 samples, and the one containing 9000
    // starts at 562 times 16 = 8992. Even steps fall on multiples of 6000, which are multiples of
    // 16, and stay exact.
    const Case cases[] = {
        { false, 0.0f, { 0, 6000, 12000, 18000, 24000 } },
        { true, 0.0f, { 0, 6000, 12000, 18000, 24000 } },
        { false, 0.5f, { 0, 8992, 12000, 20992, 24000 } },    // odd steps 3000 samples late
        { true, 0.5f, { 0, 8992, 12000, 20992, 24000 } },
        { false, 0.25f, { 0, 7488, 12000, 19488, 24000 } },   // 1500 samples late
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostClock * 10 + c.swing * 4);
        engine = std::make_unique<Engine>();
        engine->prepare (48000.0);
        engine->setTransport (c.hostClock, 0.0);
        // The engine is new, so counting has to begin at zero again for the expected samples to
        // fit.
        position = 0;
        set ("arp_on", 1.0f);
        set ("arp_swing", c.swing);
        engine->noteOn (60, 1.0f);

        EXPECT_EQ (samplesOf (play (5 * kStepSamples)), c.expected);
    }
}

TEST_F (ArpFixture, HostClockFollowsTheBeatPositionWhileThePhraseStartsOnTheNextGridStep)
{
    // At 120 bpm a beat is 24000 samples and the grid lies at every 0.25 beat, so the next step is
    // at beat 10.25. The position is given only once; the engine carries it on by itself to reach
    // 9600.
    engine->setTransport (true, 10.1);   // 0.1 beat past a step: the next is 0.15 beat = 3600 samples away
    engine->noteOn (60, 1.0f);

    EXPECT_EQ (samplesOf (play (2 * kStepSamples)), (std::vector<int> { 3600, 9600 }));
}

TEST_F (ArpFixture, GateEndsTheNoteAtTheStartOfTheControlStepContainingTheGateEnd)
{
    // A quarter of a 6000 sample step is 1500 samples, counted from the start of the note, so
    // swing moves the end along with the start.
    set ("arp_gate", 0.25f);
    set ("arp_swing", 0.5f);
    engine->noteOn (60, 1.0f);
    play (2 * kStepSamples);

    // Gate ends at 1500 (step 0) and at 9000 + 1500 (the swung step 1).
    EXPECT_EQ (releases, (std::vector<int> { 1488, 10496 }));
}

TEST_F (ArpFixture, LatchKeepsAReleasedChordPlayingUntilANewKeyReplacesIt)
{
    set ("arp_latch", 1.0f);
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    play (kStepSamples);
    engine->noteOff (60);
    engine->noteOff (64);

    // One step has already played 60, so the latched sequence goes on with 64.
    EXPECT_EQ (notesOfSteps (4), (std::vector<int> { 64, 60, 64, 60 }));

    // Stops halfway through a step, so that a phrase starting at once can be told from one waiting
    // for the grid.
    render (kStepSamples / 2);
    engine->noteOn (70, 1.0f);
    const auto starts = play (3 * kStepSamples);

    ASSERT_FALSE (starts.empty());
    EXPECT_EQ (starts[0].sample, position - 3 * kStepSamples);   // a new phrase starts at once
    // The new key replaced the latched chord instead of joining it.
    EXPECT_EQ (engine->getArpeggiator().heldCount, 1);

    for (const auto& start : starts)
        EXPECT_EQ (start.notes, std::vector<int> { 70 });
}

TEST_F (ArpFixture, LatchOffDropsTheNotesWhoseKeysAreUp)
{
    set ("arp_latch", 1.0f);
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    play (kStepSamples);
    engine->noteOff (60);   // 64 is still down

    set ("arp_latch", 0.0f);
    // 60 went with the latch because its key was up, and 64 stays because its key is still down.
    EXPECT_EQ (notesOfSteps (3), (std::vector<int> { 64, 64, 64 }));

    engine->noteOff (64);
    // Whatever starts in this step is left unchecked; from the next one on there must be silence.
    play (kStepSamples);
    EXPECT_TRUE (play (4 * kStepSamples).empty());
    EXPECT_EQ (gatedVoices(), 0);

    // All keys up under latch, then latch off: nothing plays from the next render on.
    set ("arp_latch", 1.0f);
    engine->noteOn (67, 1.0f);
    engine->noteOff (67);
    // One control step past a step boundary, so a latched note has just started and its gate is
    // still open.
    play (2 * kStepSamples + kRenderStep);
    ASSERT_EQ (gatedVoices(), 1);
    set ("arp_latch", 0.0f);
    // A single control step has to be enough to end the note, well before its gate would have run
    // out.
    render (kRenderStep);
    EXPECT_EQ (gatedVoices(), 0);
    EXPECT_TRUE (play (4 * kStepSamples).empty());
}

TEST_F (ArpFixture, ModeAndOctaveChangesWhileKeysAreHeldActFromTheNextStep)
{
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    EXPECT_EQ (notesOfSteps (2), (std::vector<int> { 60, 64 }));

    set ("arp_octaves", 2.0f);
    // The step count goes on across the change: two steps have played, so the longer sequence 60
    // 64 72 76 continues at its third note.
    EXPECT_EQ (notesOfSteps (3), (std::vector<int> { 72, 76, 60 }));

    set ("arp_mode", (float) ArpMode::chord);
    // Five steps have played. With two octaves an odd step takes the upper one, so the chord
    // begins at 72 76 and then falls back to 60 64.
    EXPECT_EQ (notesOfSteps (2), (std::vector<int> { 72, 76, 60, 64 }));
}

TEST_F (ArpFixture, SwitchingOnReleasesHeldKeysAndTakesTheirNotesOffTheStack)
{
    for (auto mode : { VoiceMode::poly, VoiceMode::mono, VoiceMode::legato })
    {
        SCOPED_TRACE ((int) mode);
        engine = std::make_unique<Engine>();
        engine->prepare (48000.0);
        set ("voice_mode", (float) mode);
        engine->noteOn (48, 1.0f);
        render (kRenderStep);

        set ("arp_on", 1.0f);
        render (kRenderStep);
        EXPECT_EQ (gatedVoices(), 0);
        // In the mono and legato modes a note left on this stack could sound again when a later
        // one ends.
        EXPECT_EQ (engine->getNumHeldNotes(), 0);

        // The arpeggio's gate end must not fall back to the key held before the switch.
        engine->noteOn (64, 1.0f);
        play (kStepSamples);
        // The key for 64 is still down, but its gate has ended within the step. With nothing on
        // the stack there is no note to return to.
        EXPECT_EQ (gatedVoices(), 0);
        EXPECT_EQ (engine->getNumHeldNotes(), 0);
    }
}

TEST_F (ArpFixture, SwitchingOffEndsTheSoundingStepAndForgetsTheHeldNotes)
{
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    render (kRenderStep);
    ASSERT_EQ (gatedVoices(), 1);

    set ("arp_on", 0.0f);
    render (kRenderStep);
    // One control step after switching off the note is released, though its gate end was still far
    // away.
    EXPECT_EQ (gatedVoices(), 0);
    EXPECT_EQ (engine->getArpeggiator().heldCount, 0);
    EXPECT_EQ (engine->getArpeggiator().length, 0);

    engine->noteOn (67, 1.0f);
    // Checked without rendering: with the arpeggiator off, noteOn opens the gate itself instead of
    // leaving it to the next step.
    EXPECT_EQ (gatedVoices(), 1);   // straight to a voice again
}

TEST_F (ArpFixture, AllNotesOffSilencesTheArpeggioAndLaterNoteOffsDoNothing)
{
    engine->noteOn (60, 1.0f);
    play (kStepSamples);
    engine->allNotesOff();

    EXPECT_EQ (gatedVoices(), 0);
    EXPECT_TRUE (play (2 * kStepSamples).empty());

    engine->noteOff (60);
    // The key was already forgotten by allNotesOff, so its late release must not take the count
    // below zero, which would upset the tracking of later keys.
    EXPECT_EQ (engine->getArpeggiator().keysDown, 0);
    EXPECT_TRUE (play (kStepSamples).empty());
}

TEST_F (ArpFixture, HeldListKeepsThirtyTwoNotesAndCountsEveryKey)
{
    // Notes 40 to 72 are 33 keys, one more than the list holds.
    for (int i = 0; i < 33; ++i)
        engine->noteOn (40 + i, 1.0f);

    engine->noteOn (45, 1.0f);   // already held: counted, sequence unchanged

    EXPECT_EQ (engine->getArpeggiator().heldCount, kMaxArpHeld);
    EXPECT_EQ (engine->getArpeggiator().length, kMaxArpHeld);
    // The 33 keys and the repeated 45. Keys beyond the list are counted as well, so that their
    // releases can be matched later.
    EXPECT_EQ (engine->getArpeggiator().keysDown, 34);
    // The last place holds 40 + 31 = 71. The 33rd key, 72, found the list full and pushed nothing
    // out.
    EXPECT_EQ (engine->getArpeggiator().sequence[31], 71);
}

} // namespace
