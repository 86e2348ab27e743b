/*
 * Drives an Engine through note events and checks which voices sound, which are gated, and what
 * the held-note stack and chord expansion report. Each test gets a fresh fixture whose engine is
 * already prepared, sends noteOn and noteOff, and then reads the engine's voices directly. Time
 * passes only through render, so a test that depends on a release or a glide has to render between
 * events. Some tests compare literal voice indices and so rely on a fresh engine filling its
 * voices from index 0 upward.
 */
#include "engine/Engine.h"
#include "params/Chords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using namespace tvl;

/** A prepared engine at 48 kHz with helpers to set parameters by identifier and to render. */
struct NotesFixture : ::testing::Test
{
    void SetUp() override { engine->prepare (48000.0); }

    void set (const char* id, float value) { engine->setParam (findParam (id), value); }

    void render (int n)
    {
        std::vector<float> left ((size_t) n), right ((size_t) n);
        engine->render (left.data(), right.data(), n);
    }

    // Gives up after 100 blocks of 1024 samples, about 2.1 s at 48 kHz, so a voice that never ends
    // fails the test instead of hanging it.
    void renderUntilSilent()
    {
        for (int i = 0; i < 100 && engine->activeVoices() > 0; ++i)
            render (1024);
        ASSERT_EQ (engine->activeVoices(), 0);
    }

    // Returns the lowest matching voice index, or -1 if there is none. A releasing voice is still
    // active and still matches, so tests that care whether the key is down check gate as well.
    int voicePlaying (int note) const
    {
        for (int v = 0; v < kNumVoices; ++v)
            if (engine->getVoices()[(size_t) v].isActive() && engine->getVoices()[(size_t) v].note == note)
                return v;
        return -1;
    }

    std::vector<int> chordOf (int key) const
    {
        const auto notes = engine->getChordNotes (key);
        return { notes.begin(), notes.end() };
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F (NotesFixture, PolySeventeenthNoteStealsTheFirstStarted)
{
    for (int i = 0; i < kNumVoices; ++i)
        engine->noteOn (60 + i, 1.0f);

    engine->noteOn (80, 1.0f);

    // Voice 0 started first, so note 80 takes it over from note 60 and the number of active voices
    // does not grow.
    EXPECT_EQ (voicePlaying (80), 0);
    EXPECT_EQ (voicePlaying (60), -1);
    EXPECT_EQ (engine->activeVoices(), kNumVoices);
}

TEST_F (NotesFixture, PolyPrefersAReleasingVoiceOverAnOlderGatedOne)
{
    for (int i = 0; i < kNumVoices; ++i)
        engine->noteOn (60 + i, 1.0f);

    // Note 70 was the eleventh to start and sits on voice 10. Its release makes that voice the one
    // to take, although voice 0 is older.
    engine->noteOff (70);
    render (64);
    engine->noteOn (90, 1.0f);

    EXPECT_EQ (voicePlaying (90), 10);
    EXPECT_EQ (voicePlaying (60), 0);
}

TEST_F (NotesFixture, RepressingAReleasingNoteRetriggersItsVoiceFromTheCurrentLevel)
{
    // The 4800 samples rendered after the note-off are only 0.1 s of this one-second release, so
    // the level is still above zero when the key is pressed again.
    set ("env1_release", 1.0f);
    engine->noteOn (60, 1.0f);
    engine->noteOn (62, 1.0f);
    render (4800);
    engine->noteOff (60);
    render (4800);

    const auto& voice = engine->getVoices()[0];
    // Copied before the new note, because voice is a reference and will show the state after the
    // retrigger.
    const float levelBefore = voice.envs[0].level;
    ASSERT_GT (levelBefore, 0.0f);
    ASSERT_FALSE (voice.gate);

    engine->noteOn (60, 1.0f);

    EXPECT_EQ (voicePlaying (60), 0);
    EXPECT_TRUE (voice.gate);
    EXPECT_EQ (voice.envs[0].stage, EnvStage::attack);
    EXPECT_EQ (voice.envs[0].startLevel, levelBefore);
    EXPECT_EQ (engine->activeVoices(), 2);
}

TEST_F (NotesFixture, MonoReturnsToTheHeldNoteWithoutRetrigger)
{
    set ("voice_mode", (float) VoiceMode::mono);
    const auto& voice = engine->getVoices()[0];

    engine->noteOn (60, 1.0f);
    render (256);
    engine->noteOn (64, 1.0f);
    EXPECT_EQ (voice.note, 64);
    // The age changes when a voice is started afresh, so the same age after the return to 60 shows
    // that only the note changed.
    const auto ageOf64 = voice.age;
    render (256);

    engine->noteOff (64);
    EXPECT_EQ (voice.note, 60);
    EXPECT_EQ (voice.age, ageOf64);
    EXPECT_TRUE (voice.gate);
    EXPECT_EQ (engine->getLastNote(), 60);

    // No held key is left to return to, so the gate closes, but the voice stays active while it
    // releases.
    engine->noteOff (60);
    EXPECT_FALSE (voice.gate);
    EXPECT_EQ (engine->activeVoices(), 1);
}

TEST_F (NotesFixture, LegatoRestartsOnlyAfterAllKeysAreUp)
{
    set ("voice_mode", (float) VoiceMode::legato);
    const auto& voice = engine->getVoices()[0];

    engine->noteOn (60, 1.0f);
    render (256);
    // The softer velocity makes the rule visible: a legato change takes the new note but keeps the
    // first note's velocity and age.
    engine->noteOn (64, 0.2f);
    EXPECT_EQ (voice.note, 64);
    EXPECT_EQ (voice.age, 1u);
    EXPECT_EQ (voice.velocity, 1.0f);

    engine->noteOff (64);
    engine->noteOff (60);
    renderUntilSilent();

    // With both keys up and the voice silent, this is a new start, so the age goes from 1 to 2.
    engine->noteOn (67, 1.0f);
    EXPECT_EQ (voice.age, 2u);
    EXPECT_EQ (voice.envs[0].stage, EnvStage::attack);
}

TEST_F (NotesFixture, GlideStartsFromTheLastNotePlayedEvenAfterSilence)
{
    set ("voice_mode", (float) VoiceMode::mono);
    set ("glide", 0.3f);
    engine->noteOn (60, 1.0f);
    // There is no earlier note to glide from, so the first pitch is reached at once.
    EXPECT_EQ (engine->getVoices()[0].pitch, 60.0f);
    engine->noteOff (60);
    renderUntilSilent();

    engine->noteOn (67, 1.0f);
    EXPECT_EQ (engine->getVoices()[0].pitch, 60.0f);
    render (48000);
    EXPECT_NEAR (engine->getVoices()[0].pitch, 67.0f, 0.01f);
}

TEST_F (NotesFixture, FixedChordsExpandWithSpreadAndDropNotesAbove127)
{
    struct Case { int note, type, spread; std::vector<int> expected; };
    // The last two cases sit at the top of the range: 120 + 7 = 127 still fits, while 125 would
    // add 129 and 132, which are left out rather than clamped.
    const Case cases[] = {
        { 60, 0, 1, { 60, 76, 67 } },       // major, second tone an octave up
        { 60, 0, 0, { 60, 64, 67 } },
        { 120, 0, 0, { 120, 124, 127 } },
        { 125, 0, 0, { 125 } },
    };

    set ("chord_on", 1.0f);
    set ("chord_mode", (float) ChordMode::fixed);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        set ("chord_type", (float) c.type);
        set ("chord_spread", (float) c.spread);
        engine->noteOn (c.note, 1.0f);
        EXPECT_EQ (chordOf (c.note), c.expected);

        for (int n : c.expected)
            EXPECT_GE (voicePlaying (n), 0);

        engine->allNotesOff();
    }
}

TEST_F (NotesFixture, InKeyChordComesFromTheKeyAndScale)
{
    set ("chord_on", 1.0f);
    set ("chord_mode", (float) ChordMode::in_key);
    std::array<int, kMaxStackNotes> expected {};
    // Computed with the engine's own key and scale settings, so the test checks that the engine
    // passes them on and does not depend on their defaults.
    const int count = keyChord (62, (int) engine->param (findParam ("chord_key")), (int) engine->param (findParam ("chord_scale")),
                                ChordSize::triad, false, 0, expected.data(), kMaxStackNotes);

    engine->noteOn (62, 1.0f);
    EXPECT_EQ (chordOf (62), std::vector<int> (expected.begin(), expected.begin() + count));
}

TEST_F (NotesFixture, NoteOffAfterAllNotesOffReleasesNothingNew)
{
    engine->noteOn (60, 1.0f);
    engine->allNotesOff();
    EXPECT_EQ (engine->getNumHeldNotes(), 0);
    EXPECT_FALSE (engine->getVoices()[0].gate);

    engine->noteOn (64, 1.0f);
    // This late note-off belongs to a key that is no longer held, so it must not touch the note
    // pressed since.
    engine->noteOff (60);
    EXPECT_TRUE (engine->getVoices()[(size_t) voicePlaying (64)].gate);
}

TEST_F (NotesFixture, RepressedKeyWithAnotherChordReleasesTheNotesItNoLongerHolds)
{
    set ("chord_on", 1.0f);
    set ("chord_mode", (float) ChordMode::fixed);
    set ("chord_type", 0.0f);
    engine->noteOn (60, 1.0f);

    set ("chord_on", 0.0f);
    // Pressed again without a note-off between. The key now stands for 60 alone, so 64 and 67 must
    // be released here or nothing would release them later.
    engine->noteOn (60, 1.0f);

    EXPECT_FALSE (engine->getVoices()[(size_t) voicePlaying (64)].gate);
    EXPECT_FALSE (engine->getVoices()[(size_t) voicePlaying (67)].gate);
    EXPECT_TRUE (engine->getVoices()[(size_t) voicePlaying (60)].gate);

    engine->noteOff (60);
    for (const auto& voice : engine->getVoices())
        EXPECT_FALSE (voice.gate);
}

TEST_F (NotesFixture, NoteStackKeepsTheEightNewestNotesNewestFirst)
{
    // Nine notes overflow the stack by one, which drops the oldest, 60. Releasing 66 then takes it
    // out of the middle and keeps the order of the rest.
    for (int i = 0; i < 9; ++i)
        engine->noteOn (60 + i, 1.0f);

    engine->noteOff (66);
    std::vector<int> stack;
    for (int i = 0; i < engine->getNumHeldNotes(); ++i)
        stack.push_back (engine->getHeldNote (i));
    EXPECT_EQ (stack, (std::vector<int> { 68, 67, 65, 64, 63, 62, 61 }));

    // These lie just outside the MIDI range of 0 to 127 and must not reach the stack.
    engine->noteOn (-1, 1.0f);
    engine->noteOn (128, 1.0f);
    EXPECT_EQ (engine->getNumHeldNotes(), 7);
}

} // namespace
