#include "ProcessorFixture.h"

#include "processor/Audition.h"

#include <vector>

/** The audition hand-over behind previewPhrase, for the tests that must hold its lock or post an
    event no phrase has. */
struct AuditionTestAccess
{
    static juce::SpinLock& lock (TonvaleProcessor& p) { return p.previewLock; }

    static void post (TonvaleProcessor& p, TonvaleProcessor::PreviewEvent event) { p.postPreview (&event, 1); }
};

namespace
{
    constexpr int kBlock = 512;

    /** One MIDI note message as the block carried it, timed from the first recorded block. */
    struct Sent
    {
        juce::int64 sample;
        bool on;
        int note;

        bool operator== (const Sent& other) const
        {
            return sample == other.sample && on == other.on && note == other.note;
        }
    };

    void PrintTo (const Sent& s, std::ostream* os)
    {
        *os << (s.on ? "on " : "off ") << s.note << " at " << s.sample;
    }

    bool samePhrase (const std::vector<PhraseNote>& a, const std::vector<PhraseNote>& b)
    {
        return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const PhraseNote& x, const PhraseNote& y)
        {
            return x.note == y.note && x.start == y.start && x.length == y.length;
        });
    }
}

class Audition : public ProcessorFixture
{
protected:
    void prepare (double rate, bool announceRate = true)
    {
        if (announceRate)
            processor->setRateAndBufferSizeDetails (rate, kBlock);

        processor->prepareToPlay (rate, kBlock);
    }

    /** Runs empty blocks and returns the audition's messages; checks channel and velocity. */
    std::vector<Sent> run (int numBlocks)
    {
        std::vector<Sent> sent;
        juce::AudioBuffer<float> buffer (2, kBlock);

        for (int b = 0; b < numBlocks; ++b)
        {
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);

            for (const auto event : processor->blockEvents())
            {
                const auto message = event.getMessage();
                EXPECT_EQ (message.getChannel(), 1);
                EXPECT_EQ (message.getVelocity(), message.isNoteOn() ? 108 : 0);
                sent.push_back ({ clock + event.samplePosition, message.isNoteOn(), message.getNoteNumber() });
            }

            clock += kBlock;
        }

        return sent;
    }

    juce::int64 clock = 0;
};

TEST_F (Audition, EveryCategoryHasItsPhrase)
{
    const std::vector<PhraseNote> bass { { 36, 0.0, 0.45 }, { 36, 0.5, 0.2 }, { 41, 0.75, 0.45 }, { 43, 1.25, 0.7 } };
    const std::vector<PhraseNote> fx { { 60, 0.0, 3.0 } };
    const std::vector<PhraseNote> chord { { 60, 0.0, 1.6 }, { 64, 0.0, 1.6 }, { 67, 0.0, 1.6 }, { 71, 0.0, 1.6 } };
    const std::vector<PhraseNote> arp { { 60, 0.0, 1.8 }, { 63, 0.0, 1.8 }, { 67, 0.0, 1.8 } };
    const std::vector<PhraseNote> melody { { 60, 0.0, 0.22 }, { 63, 0.25, 0.22 }, { 67, 0.5, 0.22 },
                                           { 72, 0.75, 0.45 }, { 67, 1.25, 0.22 }, { 63, 1.5, 0.6 } };

    struct Case { const char* category; const std::vector<PhraseNote>& expect; };
    const Case cases[] {
        { "Bass", bass }, { "FX", fx }, { "Pad", chord }, { "Chord", chord }, { "Stab", chord },
        { "Keys", chord }, { "Arp", arp }, { "Lead", melody }, { "Pluck", melody }, { "Bell", melody },
        { "bass", melody }, { "", melody }, { "My Sounds", melody },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.category);
        EXPECT_TRUE (samePhrase (phraseFor (c.category), c.expect));
    }
}

TEST_F (Audition, BassPhrasePlaysAtItsSamplesAcrossBlocks)
{
    prepare (48000.0);
    processor->previewPhrase ("Bass");

    // 24000 falls in the block that starts at 23552, at offset 448.
    const std::vector<Sent> expect { { 0, true, 36 },      { 21600, false, 36 }, { 24000, true, 36 },  { 33600, false, 36 },
                                     { 36000, true, 41 },  { 57600, false, 41 }, { 60000, true, 43 },  { 93600, false, 43 } };
    EXPECT_EQ (run (200), expect);
}

TEST_F (Audition, PhraseTimesTruncateAtTheRateOrFallBackTo48k)
{
    struct Case { const char* name; double rate; bool announced; juce::int64 firstOff, secondOff; };
    const Case cases[] {
        // (0.5 + 0.2) * 44100 lies just below 30870 in double precision.
        { "44.1 kHz", 44100.0, true, 19845, 30869 },
        { "no rate yet", 44100.0, false, 21600, 33600 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<TonvaleProcessor>();
        clock = 0;
        prepare (c.rate, c.announced);
        processor->previewPhrase ("Bass");

        std::vector<juce::int64> offs;

        for (const auto& s : run (200))
            if (! s.on)
                offs.push_back (s.sample);

        ASSERT_GE (offs.size(), 2u);
        EXPECT_EQ (offs[0], c.firstOff);
        EXPECT_EQ (offs[1], c.secondOff);
    }
}

TEST_F (Audition, OnlyTheLastPostedPhrasePlays)
{
    prepare (48000.0);
    processor->previewPhrase ("Bass");
    processor->previewPhrase ("Arp");

    const std::vector<Sent> expect { { 0, true, 60 }, { 0, true, 63 }, { 0, true, 67 },
                                     { 86400, false, 60 }, { 86400, false, 63 }, { 86400, false, 67 } };
    EXPECT_EQ (run (200), expect);
}

TEST_F (Audition, StopEndsTheSoundingNotesAndDropsTheRest)
{
    prepare (48000.0);
    processor->previewPhrase ("Pad");
    run (1);
    EXPECT_TRUE (processor->keyboardState.isNoteOn (1, 64));
    EXPECT_EQ (processor->engine.getNumHeldNotes(), 4);

    processor->stopPreview();
    const std::vector<Sent> expect { { kBlock, false, 60 }, { kBlock, false, 64 }, { kBlock, false, 67 }, { kBlock, false, 71 } };
    EXPECT_EQ (run (200), expect);
    EXPECT_EQ (processor->engine.getNumHeldNotes(), 0);
    EXPECT_FALSE (processor->keyboardState.isNoteOn (1, 64));
}

TEST_F (Audition, NewPhraseFirstEndsTheNotesOfThePrevious)
{
    prepare (48000.0);
    processor->previewPhrase ("Pad");
    run (1);

    processor->previewPhrase ("Lead");
    const auto sent = run (1);

    // Note 60 is in both phrases: its release comes before its new start.
    const std::vector<Sent> expect { { kBlock, false, 60 }, { kBlock, false, 64 }, { kBlock, false, 67 },
                                     { kBlock, false, 71 }, { kBlock, true, 60 } };
    EXPECT_EQ (sent, expect);
    ASSERT_EQ (processor->engine.getNumHeldNotes(), 1);
    EXPECT_EQ (processor->engine.getHeldNote (0), 60);
}

TEST_F (Audition, HandOverWaitsWhileTheEditorHoldsTheLock)
{
    prepare (48000.0);
    processor->previewPhrase ("Pad");
    run (1);
    processor->previewPhrase ("Lead");

    {
        const juce::SpinLock::ScopedLockType editorHoldsIt (AuditionTestAccess::lock (*processor));
        EXPECT_TRUE (run (1).empty());
        EXPECT_EQ (processor->engine.getNumHeldNotes(), 4);
    }

    const auto sent = run (1);
    ASSERT_EQ (sent.size(), 5u);
    EXPECT_EQ (sent.back(), (Sent { 2 * kBlock, true, 60 }));
}

TEST_F (Audition, NoteOutsideTheMidiRangeIsMaskedForItsMessageAndItsRelease)
{
    prepare (48000.0);

    // No phrase holds such a note; the queue is written directly to show the audio thread's guard.
    AuditionTestAccess::post (*processor, { 0, 130, true });

    EXPECT_EQ (run (1), (std::vector<Sent> { { 0, true, 2 } }));

    processor->stopPreview();
    EXPECT_EQ (run (1), (std::vector<Sent> { { kBlock, false, 2 } }));
}
