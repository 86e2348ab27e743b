#include "ProcessorFixture.h"

#include "params/ModDestinations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;

    void setParam (TonvaleProcessor& processor, const char* id, float plain)
    {
        auto* param = processor.apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    int firstNonZero (const float* samples, int n)
    {
        for (int i = 0; i < n; ++i)
            if (samples[i] != 0.0f)
                return i;

        return n;
    }

    /** Reports exactly the position it is given, or none. */
    struct FixedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> position;
        juce::Optional<PositionInfo> getPosition() const override { return position; }
    };
}

class BlockProcessing : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        prepare (*processor, kBlock);
    }

    static void prepare (TonvaleProcessor& p, int maximumBlockSize)
    {
        p.setRateAndBufferSizeDetails (kRate, maximumBlockSize);
        p.prepareToPlay (kRate, maximumBlockSize);
    }

    void run (juce::MidiBuffer midi, int numSamples = kBlock)
    {
        buffer.setSize (2, numSamples, false, false, true);
        processor->processBlock (buffer, midi);
    }

    juce::AudioBuffer<float> buffer { 2, kBlock };
};

TEST_F (BlockProcessing, NoteOnActsAtItsOwnSample)
{
    // At or past the block's end the note is applied after the whole block is rendered.
    for (int position : { 0, 100, 333, 511, 512, 700 })
    {
        SCOPED_TRACE (position);
        processor = std::make_unique<TonvaleProcessor>();
        prepare (*processor, kBlock);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), position);
        run (midi);

        const int onset = firstNonZero (buffer.getReadPointer (0), kBlock);
        EXPECT_EQ (processor->engine.getNumHeldNotes(), 1);

        if (position < kBlock)
        {
            EXPECT_GE (onset, position);
            // The attack's first sample may be exactly zero; sound follows within one sample.
            EXPECT_LE (onset, position + 1);
        }
        else
        {
            EXPECT_EQ (onset, kBlock);
        }
    }
}

TEST_F (BlockProcessing, ChannelMessagesSetTheEngineControllers)
{
    struct Case { const char* name; juce::MidiMessage message; float bend, wheel, pressure; };
    const Case cases[] {
        { "bend centre", juce::MidiMessage::pitchWheel (1, 0x2000), 0.0f, 0.0f, 0.0f },
        { "bend bottom", juce::MidiMessage::pitchWheel (1, 0x0000), -1.0f, 0.0f, 0.0f },
        { "bend top", juce::MidiMessage::pitchWheel (1, 0x3fff), 8191.0f / 8192.0f, 0.0f, 0.0f },
        { "bend channel 16", juce::MidiMessage::pitchWheel (16, 0x1000), -0.5f, 0.0f, 0.0f },
        { "mod wheel", juce::MidiMessage::controllerEvent (1, 1, 127), 0.0f, 1.0f, 0.0f },
        { "mod wheel channel 16", juce::MidiMessage::controllerEvent (16, 1, 64), 0.0f, 64.0f / 127.0f, 0.0f },
        { "channel pressure", juce::MidiMessage::channelPressureChange (1, 100), 0.0f, 0.0f, 100.0f / 127.0f },
        { "polyphonic pressure", juce::MidiMessage::aftertouchChange (1, 60, 100), 0.0f, 0.0f, 0.0f },
        { "sustain pedal", juce::MidiMessage::controllerEvent (1, 64, 127), 0.0f, 0.0f, 0.0f },
        { "other controller", juce::MidiMessage::controllerEvent (1, 2, 127), 0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MidiBuffer neutral;
        neutral.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 0);
        neutral.addEvent (juce::MidiMessage::controllerEvent (1, 1, 0), 0);
        neutral.addEvent (juce::MidiMessage::channelPressureChange (1, 0), 0);
        run (neutral, 0);

        juce::MidiBuffer midi;
        midi.addEvent (c.message, 10);
        run (midi);

        EXPECT_FLOAT_EQ (processor->engine.getPitchBend(), c.bend);
        EXPECT_FLOAT_EQ (processor->engine.getModWheel(), c.wheel);
        EXPECT_FLOAT_EQ (processor->engine.getChannelPressure(), c.pressure);
    }
}

TEST_F (BlockProcessing, OnlyNoteMessagesAndAllNotesOffEndNotes)
{
    struct Case { const char* name; juce::MidiMessage message; int expectHeld; };
    const Case cases[] {
        { "note off", juce::MidiMessage::noteOff (1, 64), 1 },
        { "velocity 0 on channel 16", juce::MidiMessage::noteOn (16, 64, (juce::uint8) 0), 1 },
        { "all notes off", juce::MidiMessage::allNotesOff (1), 0 },
        { "all sound off", juce::MidiMessage::allSoundOff (5), 0 },
        { "sustain pedal", juce::MidiMessage::controllerEvent (1, 64, 127), 2 },
        { "polyphonic pressure", juce::MidiMessage::aftertouchChange (1, 64, 0), 2 },
        { "program change", juce::MidiMessage::programChange (1, 3), 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<TonvaleProcessor>();
        prepare (*processor, kBlock);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
        midi.addEvent (c.message, 200);
        run (midi);

        EXPECT_EQ (processor->engine.getNumHeldNotes(), c.expectHeld);
        EXPECT_EQ (processor->feed().heldNotes().count, c.expectHeld);
    }
}

TEST_F (BlockProcessing, PublishesTheValuesOfTheBlock)
{
    // Mod wheel onto the delay mix, a global source on an effect parameter: no voice needed.
    const auto& destinations = tvl::modDestinations();
    const int delayMix = tvl::findParam ("dly_mix");
    const auto slot = std::find (destinations.begin(), destinations.end(), delayMix);
    ASSERT_NE (slot, destinations.end());
    setParam (*processor, "mod1_src", (float) tvl::ModSource::modwheel);
    setParam (*processor, "mod1_dst", (float) (slot - destinations.begin()));
    setParam (*processor, "mod1_amt", 0.5f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);

    for (int note = 60; note < 70; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 10 * (note - 59));

    run (midi);

    const auto& feed = processor->feed();
    EXPECT_EQ (feed.peakLeft(), buffer.getMagnitude (0, 0, kBlock));
    EXPECT_EQ (feed.peakRight(), buffer.getMagnitude (1, 0, kBlock));
    EXPECT_GT (feed.peakLeft(), 0.0f);
    EXPECT_EQ (feed.activeVoiceCount(), processor->engine.activeVoices());
    EXPECT_EQ (feed.activeVoiceCount(), 10);

    for (int i = 0; i < tvl::kNumLfos; ++i)
        EXPECT_EQ (feed.lfoPhase (i), processor->engine.getLfoPhase (i));

    // Ten notes held: the eight newest, newest first.
    const auto held = feed.heldNotes();
    ASSERT_EQ (held.count, 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (held.notes[(size_t) i], 69 - i);

    EXPECT_EQ (held.newest(), 69);
    EXPECT_FLOAT_EQ (feed.modValue (delayMix), 0.5f);

    juce::MidiBuffer release;
    release.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    run (release);

    EXPECT_EQ (feed.heldNotes().count, 0);
    EXPECT_EQ (feed.heldNotes().newest(), -1);
}

TEST_F (BlockProcessing, PlayHeadSetsTempoBeatAndTransportWhenItReports)
{
    using Position = juce::AudioPlayHead::PositionInfo;

    Position timeOnly;
    timeOnly.setTimeInSamples (96000);
    timeOnly.setTimeInSeconds (2.0);

    Position zeroTempo;
    zeroTempo.setBpm (0.0);

    Position running;
    running.setBpm (140.0);
    running.setPpqPosition (8.0);
    running.setIsPlaying (true);

    Position beatOnly;
    beatOnly.setPpqPosition (4.0);

    // Where each case starts from: what a missing report must leave alone.
    Position start;
    start.setBpm (100.0);
    start.setPpqPosition (3.0);
    start.setIsPlaying (true);

    struct Case { const char* name; juce::Optional<Position> position; float bpm; double beat; bool playing; };
    const Case cases[] {
        { "no position", {}, 100.0f, 3.0, true },
        { "time only, as the standalone host", timeOnly, 100.0f, 0.0, false },
        { "tempo 0", zeroTempo, 120.0f, 0.0, false },
        { "tempo, beat and transport", running, 140.0f, 8.0, true },
        { "beat without tempo", beatOnly, 100.0f, 4.0, false },
    };

    FixedPlayHead playHead;
    processor->setPlayHead (&playHead);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An empty block renders nothing, so the engine's beat does not move on.
        playHead.position = start;
        run ({}, 0);
        playHead.position = c.position;
        run ({}, 0);

        EXPECT_EQ (processor->engine.bpm, c.bpm);
        EXPECT_EQ (processor->engine.getBeatPosition(), c.beat);
        EXPECT_EQ (processor->engine.isPlaying(), c.playing);
    }

    processor->setPlayHead (nullptr);
}

TEST_F (BlockProcessing, OnScreenKeyboardPlaysAndIncomingNotesLightKeys)
{
    processor->keyboardState.noteOn (1, 64, 0.8f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 100);
    processor->processBlock (buffer, midi);

    EXPECT_TRUE (processor->keyboardState.isNoteOn (3, 60));
    EXPECT_EQ (processor->engine.getNumHeldNotes(), 2);
    EXPECT_EQ (midi.getNumEvents(), 1);
    ASSERT_EQ (processor->blockEvents().getNumEvents(), 2);

    bool keyboardNoteSent = false;

    for (const auto event : processor->blockEvents())
        keyboardNoteSent |= event.getMessage().isNoteOn() && event.getMessage().getNoteNumber() == 64;

    EXPECT_TRUE (keyboardNoteSent);
}

TEST_F (BlockProcessing, KeyPressedRightAfterASwitchMeetsItEvenWhenItLandsMidBlock)
{
    // The editor switches chord memory on and presses a key at once (a chord pad's first click).
    // A listener of the keyboard state runs inside the block's keyboard pass, so it lands the
    // press exactly there, after the block has started.
    struct PressMidBlock : juce::MidiKeyboardState::Listener
    {
        explicit PressMidBlock (TonvaleProcessor& p) : processor (p) {}

        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override
        {
            if (note != 100 || pressed)
                return;

            pressed = true;
            setParam (processor, "chord_on", 1.0f);
            processor.keyboardState.noteOn (1, 57, 0.85f);
        }

        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

        TonvaleProcessor& processor;
        bool pressed = false;
    };

    PressMidBlock click (*processor);
    processor->keyboardState.addListener (&click);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100), 0);
    run (midi);
    processor->keyboardState.removeListener (&click);

    ASSERT_TRUE (click.pressed);
    const auto started = processor->engine.getChordNotes (57);

    // The default key of A minor turns 57 into A minor: A3, C4, E4.
    EXPECT_EQ (std::vector<int> (started.begin(), started.end()), (std::vector<int> { 57, 60, 64 }));
}

TEST_F (BlockProcessing, ScopeTakesTheMonoMixUntilItIsFull)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 0x3000), 0);
    run (midi);

    auto& feed = processor->feed();
    ASSERT_EQ (feed.numScopeSamplesReady(), kBlock);
    std::vector<float> mix ((size_t) kBlock);
    ASSERT_EQ (feed.readScope (mix.data(), kBlock + 100), kBlock);
    EXPECT_EQ (feed.numScopeSamplesReady(), 0);

    for (int i = 0; i < kBlock; ++i)
        ASSERT_EQ (mix[(size_t) i], (buffer.getSample (0, i) + buffer.getSample (1, i)) * 0.5f) << i;

    // Nobody reads: the FIFO fills to its one spare slot and later samples are dropped.
    for (int b = 0; b < 40; ++b)
        run ({});

    EXPECT_EQ (feed.numScopeSamplesReady(), EditorFeed::kScopeSize - 1);
}

TEST_F (BlockProcessing, OneChannelBlockKeepsTheLeftOutputEvenPastTheAnnouncedSize)
{
    constexpr int announced = 256;
    constexpr int size = 1024;
    auto stereo = std::make_unique<TonvaleProcessor>();
    prepare (*stereo, announced);
    prepare (*processor, announced);

    juce::AudioBuffer<float> mono (1, size);
    juce::AudioBuffer<float> reference (2, size);

    for (int b = 0; b < 4; ++b)
    {
        juce::MidiBuffer notes;
        std::vector<int> bounds { 0 };

        if (b == 0)
        {
            notes.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 100);
            notes.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 700);
            bounds.insert (bounds.end(), { 100, 700 });
        }

        bounds.push_back (size);

        // The stereo reference renders in the same pieces: an ignored controller splits it
        // wherever the one-channel block's 256-sample scratch does.
        juce::MidiBuffer split = notes;

        for (size_t s = 0; s + 1 < bounds.size(); ++s)
            for (int at = bounds[s] + announced; at < bounds[s + 1]; at += announced)
                split.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), at);

        processor->processBlock (mono, notes);
        stereo->processBlock (reference, split);

        for (int i = 0; i < size; ++i)
            ASSERT_EQ (mono.getSample (0, i), reference.getSample (0, i)) << b << " " << i;
    }

    EXPECT_GT (processor->feed().peakLeft(), 0.0f);
    EXPECT_EQ (processor->feed().peakRight(), processor->feed().peakLeft());
}
