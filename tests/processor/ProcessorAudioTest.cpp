/*
 * Plays MIDI through a TonvaleProcessor and judges it by the audio that comes out and by the
 * engine's voice count. render() drives processBlock() block by block, and fundamentalHz()
 * measures the pitch of a stretch of what it collected. Each test calls prepareToPlay() before
 * rendering, with the same rate and block size that the helpers assume.
 */
#include "ProcessorFixture.h"

#include <cmath>
#include <optional>
#include <vector>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;

    /** Renders numBlocks blocks, the first carrying the given MIDI; returns the left channel. */
    std::vector<float> render (TonvaleProcessor& processor, const juce::MidiBuffer& firstBlockMidi, int numBlocks)
    {
        std::vector<float> out;
        // JUCE leaves a new buffer's samples undefined and nothing here clears them, so the
        // silence tested below has to be written by processBlock().
        juce::AudioBuffer<float> buffer (2, kBlock);

        for (int b = 0; b < numBlocks; ++b)
        {
            juce::MidiBuffer midi;

            if (b == 0)
                midi = firstBlockMidi;

            processor.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
        }

        return out;
    }

    /** The fundamental by normalised autocorrelation over lags for 50..2000 Hz, refined by a
        parabola through the peak. */
    double fundamentalHz (const std::vector<float>& x, size_t start, size_t length)
    {
        const int minLag = (int) (kRate / 2000.0);
        const int maxLag = (int) (kRate / 50.0);
        std::vector<double> r ((size_t) maxLag + 2, 0.0);

        // Covers one lag beyond each end, 23 to 961, so the peak test and the parabola have both
        // neighbours. The caller must supply at least start + length + 961 samples.
        for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
        {
            double xy = 0.0, xx = 0.0, yy = 0.0;

            for (size_t i = start; i < start + length; ++i)
            {
                xy += (double) x[i] * x[i + (size_t) lag];
                xx += (double) x[i] * x[i];
                yy += (double) x[i + (size_t) lag] * x[i + (size_t) lag];
            }

            // The tiny term makes silence give 0 rather than NaN.
            r[(size_t) lag] = xy / std::sqrt (xx * yy + 1.0e-30);
        }

        // The first lag whose correlation comes within a hair of the best: the period, not a multiple.
        double best = 0.0;

        for (int lag = minLag; lag <= maxLag; ++lag)
            best = std::max (best, r[(size_t) lag]);

        int peak = minLag;

        // 880 Hz has a period of 54.5 samples, so lag 109, two periods, can fit better than 55.
        // Taking the first local peak above 95% of the best avoids reading that tone as 440 Hz.
        for (int lag = minLag; lag <= maxLag; ++lag)
        {
            if (r[(size_t) lag] > 0.95 * best && r[(size_t) lag] >= r[(size_t) lag - 1] && r[(size_t) lag] >= r[(size_t) lag + 1])
            {
                peak = lag;
                break;
            }
        }

        const double a = r[(size_t) peak - 1], b = r[(size_t) peak], c = r[(size_t) peak + 1];
        const double denominator = a - 2.0 * b + c;
        // Whole lags are too coarse for high notes: 55 samples would read 880 Hz as 872.7. A zero
        // denominator means no curvature, so the whole lag stands.
        const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        return kRate / ((double) peak + offset);
    }
}

using ProcessorAudio = ProcessorFixture;

TEST_F (ProcessorAudio, NoteOnPlaysAToneAtItsPitch)
{
    struct Case { int note; double expectHz; };
    const Case cases[] { { 45, 110.0 }, { 57, 220.0 }, { 69, 440.0 }, { 81, 880.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        processor = std::make_unique<TonvaleProcessor>();
        processor->prepareToPlay (kRate, kBlock);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, c.note, (juce::uint8) 100), 0);
        const auto out = render (*processor, midi, 20);

        float peak = 0.0f;

        for (float s : out)
            peak = std::max (peak, std::abs (s));

        ASSERT_GT (peak, 0.01f);

        // Half a second in, past the attack; 0.3% is well under a twentieth of a semitone.
        EXPECT_NEAR (fundamentalHz (out, 2400, 2048), c.expectHz, c.expectHz * 0.003);
    }
}

TEST_F (ProcessorAudio, NotesActAtTheirOwnSamples)
{
    processor->prepareToPlay (kRate, kBlock);

    juce::MidiBuffer midi;
    // Sample 200 lies inside the first block of 512, so a processor that started notes at block
    // boundaries would fail.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 200);
    const auto out = render (*processor, midi, 2);

    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << i;

    float after = 0.0f;

    for (size_t i = 200; i < out.size(); ++i)
        after = std::max (after, std::abs (out[i]));

    EXPECT_GT (after, 0.0f);
}

// The held case shows that the voice does not end by itself within the render, so a count of 0 in
// the others comes from the release. The last case also ends a channel 1 note from channel 16.
TEST_F (ProcessorAudio, NoteOffAndZeroVelocityNoteOnRelease)
{
    struct Case { const char* name; std::optional<juce::MidiMessage> off; int expectVoices; };
    const Case cases[] {
        { "held", std::nullopt, 1 },
        { "note off", juce::MidiMessage::noteOff (1, 60), 0 },
        { "velocity 0 on channel 16", juce::MidiMessage::noteOn (16, 60, (juce::uint8) 0), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<TonvaleProcessor>();
        processor->prepareToPlay (kRate, kBlock);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

        if (c.off)
            midi.addEvent (*c.off, 300);

        // Eight seconds: far past the default release.
        render (*processor, midi, 750);
        EXPECT_EQ (processor->engine.activeVoices(), c.expectVoices);
    }
}
