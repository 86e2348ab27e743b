#include "ProcessorFixture.h"
#include "StateTestHelpers.h"

#include "tests/support/EditorFeedTestAccess.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

// The audio thread renders without pause while the message thread does everything the editor
// does to a playing processor. Run under ThreadSanitizer too, where any unguarded hand-over
// between the two shows as a race.
namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 256;

    using ConcurrentUse = ProcessorFixture;

    std::vector<TonvaleProcessor::LfoPoint> randomShape (std::mt19937& rng)
    {
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        std::vector<TonvaleProcessor::LfoPoint> points;

        for (int i = 0, n = 2 + (int) (rng() % 10); i < n; ++i)
            points.push_back ({ unit (rng), unit (rng) * 2.0f - 1.0f, unit (rng) * 2.0f - 1.0f });

        return points;
    }

    bool sameNotes (const HeldNotes& a, const HeldNotes& b)
    {
        return a.count == b.count && std::equal (a.notes.begin(), a.notes.begin() + a.count, b.notes.begin());
    }
}

TEST_F (ConcurrentUse, RenderingStaysFiniteWhileTheEditorLoadsAuditionsPlaysAndReplacesTables)
{
    processor->setPlayConfigDetails (0, 2, kRate, kBlock);
    processor->prepareToPlay (kRate, kBlock);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, nonFiniteBlocks { 0 };
    float largest = 0.0f;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;

        while (running.load())
        {
            midi.clear();
            processor->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < kBlock; ++i)
                {
                    const float x = buffer.getSample (ch, i);
                    if (! std::isfinite (x))
                    {
                        nonFiniteBlocks.fetch_add (1);
                        break;
                    }
                    largest = std::max (largest, std::abs (x));
                }

            blocks.fetch_add (1);
        }
    });

    const char* categories[] { "Pad", "Bass", "Arp", "Lead", "FX" };
    const int numPresets = (int) processor->library.entries.size();
    std::mt19937 rng (23);

    for (int step = 0; step < 240; ++step)
    {
        switch (step % 6)
        {
            case 0: processor->loadPreset ((int) (rng() % (unsigned) numPresets)); break;
            case 1: processor->previewPhrase (categories[step % 5]); break;
            case 2: processor->keyboardState.noteOn (1, 48 + (int) (rng() % 24), 0.8f); break;
            case 3: processor->setUserTable ((int) (rng() % 3), stateTest::noiseTable ("Edit", 1 + (int) (rng() % 4), 0.6f, (int) rng())); break;
            case 4: processor->setLfoPoints ((int) (rng() % 8), randomShape (rng)); break;
            default:
                processor->keyboardState.allNotesOff (1);
                processor->stopPreview();
                break;
        }

        // About a block apart, so the edits land between, during and after renders.
        std::this_thread::sleep_for (std::chrono::microseconds (rng() % 6000));
    }

    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (nonFiniteBlocks.load(), 0);
    // Far above any preset's level; a torn table or shape would show as a burst past it.
    EXPECT_LT (largest, 16.0f);
}

TEST_F (ConcurrentUse, HeldNotesReadWhileBlocksPublishThemAllComeFromOneBlock)
{
    auto& feed = processor->feed();

    // Two blocks' notes that differ in their count and in every entry, so any mix of them shows.
    const HeldNotes chord { { 67, 64, 60 }, 3 };
    const HeldNotes run { { 80, 81, 82, 83, 84, 85, 86, 87 }, 8 };
    std::atomic<bool> running { true };
    std::atomic<int> published { 0 };

    std::thread audio ([&]
    {
        for (bool odd = false; running.load (std::memory_order_relaxed); odd = ! odd)
        {
            EditorFeedTestAccess::setHeldNotes (feed, odd ? chord : run);
            published.fetch_add (1, std::memory_order_relaxed);
        }
    });

    // Only a read during a publication can mix two blocks, and on a loaded machine the two
    // threads may take turns on one core: read until many reads overlapped a publication, or
    // for 5 s at most.
    int mixed = 0, overlapped = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (5);

    while (overlapped < 20000 && std::chrono::steady_clock::now() < end)
    {
        const int before = published.load (std::memory_order_relaxed);
        const auto held = feed.heldNotes();
        overlapped += published.load (std::memory_order_relaxed) != before ? 1 : 0;
        mixed += held.count == 0 || sameNotes (held, chord) || sameNotes (held, run) ? 0 : 1;
    }

    running = false;
    audio.join();

    EXPECT_EQ (mixed, 0) << "the editor read held notes of two blocks at once";
}
