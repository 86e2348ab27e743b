/*
 * Checks the path of the scope's samples from the FIFO to the drawn trace. drain moves what the
 * feed holds into a history of the newest 4096 samples, findTraceStart picks where the trace
 * begins, and layOutTrace turns 600 samples from there into points. The tests use signals whose
 * values reveal their position or peak.
 */
#include "tests/support/EditorFeedTestAccess.h"
#include "ui/widgets/ScopeHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
    /** Writes count samples counting up from first, as the audio thread writes the scope. */
    void writeRamp (EditorFeed& feed, int count, float first)
    {
        // The values count up by one, so a sample's value tells its place in the stream and a lost
        // or swapped block shows.
        std::vector<float> ramp ((size_t) count);
        std::iota (ramp.begin(), ramp.end(), first);
        EditorFeedTestAccess::writeScope (feed, ramp.data(), count);
    }
}

TEST (ScopeHistory, DrainKeepsTheNewestSamplesInOrderAndEmptiesTheFifo)
{
    struct Case { int offset, ready; };
    // offset moves the FIFO's read position first, so reads wrap around the buffer's end.
    const Case cases[] = { { 0, 100 }, { 0, 4096 }, { 0, 10000 }, { 15000, 3000 }, { 15000, 16383 } };   // 16383: a full FIFO
    const tvl::Engine engine;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.offset) + " " + juce::String (c.ready));
        EditorFeed feed (engine);
        ui::ScopeHistory history;

        // These values are all negative and cannot be taken for the ramp from 1 that is checked
        // later.
        writeRamp (feed, c.offset, -1.0e6f);
        history.drain (feed);
        // Fills the whole history with zeros, so that a zero below means a sample older than the
        // second ramp.
        history.append (std::vector<float> (4096, 0.0f).data(), 4096);

        writeRamp (feed, c.ready, 1.0f);
        history.drain (feed);
        EXPECT_EQ (feed.numScopeSamplesReady(), 0);

        const auto& s = history.getSamples();
        EXPECT_EQ (s[4095], (float) c.ready);
        // The newest sample is last. With 100 ready, s[3996] is 1 and s[3995] still 0; with 10000
        // ready, s[0] is 5905.
        const int kept = std::min (c.ready, 4096);
        EXPECT_EQ (s[(size_t) (4096 - kept)], (float) (c.ready - kept + 1));
        if (kept < 4096)
        {
            EXPECT_EQ (s[(size_t) (4095 - kept)], 0.0f);
        }
    }
}

TEST (ScopeHistory, TraceStartsAtTheLatestRisingZeroCrossingAndIsEnlargedUpToSixTimes)
{
    constexpr float width = 1168.0f, height = 96.0f;

    // 3495 is the latest start and the fallback: 600 samples from there end at 4094, within the
    // history. The gain is 1 / peak, at most 6: a peak of 0.25 gives 4, while 0.01 would give 100
    // and is capped.
    struct Case { const char* name; std::function<float (int)> signal; int start; float gain; };
    const Case cases[] = {
        { "constant 0.5, no crossing", [] (int) { return 0.5f; }, 3495, 2.0f },
        { "constant 0.01, gain capped", [] (int) { return 0.01f; }, 3495, 6.0f },
        { "crossing at 3000 only", [] (int i) { return i < 3000 ? -0.25f : 0.25f; }, 3000, 4.0f },
        { "crossings at 2500 and 3400", [] (int i) { return (i >= 2500 && i < 3000) || i >= 3400 ? 0.5f : -0.5f; }, 3400, 2.0f },
        { "crossing after 3495 ignored", [] (int i) { return i < 3600 ? -0.5f : 0.5f; }, 3495, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ui::ScopeHistory history;
        std::vector<float> samples (4096);
        for (int i = 0; i < 4096; ++i)
            samples[(size_t) i] = c.signal (i);
        history.append (samples.data(), 4096);

        const auto start = ui::findTraceStart (history.getSamples());
        EXPECT_EQ (start, c.start);

        ui::TracePoints points;
        ASSERT_EQ (ui::layOutTrace (points, history.getSamples(), start, width, height), 600);
        for (int j : { 0, 1, 599 })
        {
            EXPECT_NEAR (points[(size_t) j].x, 30.0f + (float) j * (width - 60.0f) / 600.0f, 1e-3f) << j;
            // Larger samples lie higher, as y grows downwards. For 0.5 at gain 2 this is 32.64 -
            // 21.12 = 11.52.
            EXPECT_NEAR (points[(size_t) j].y, 0.34f * height - 0.22f * height * c.gain * samples[(size_t) (start + j)], 1e-4f) << j;
        }
    }
}

TEST (ScopeHistory, SilenceDrawsNoTrace)
{
    ui::ScopeHistory history;
    ui::TracePoints points;
    // A new history holds only zeros and must give no points.
    EXPECT_EQ (ui::layOutTrace (points, history.getSamples(), ui::findTraceStart (history.getSamples()), 1168.0f, 96.0f), 0);

    std::vector<float> quiet (4096, 0.0001f);   // at the threshold, still silence
    history.append (quiet.data(), 4096);
    EXPECT_EQ (ui::layOutTrace (points, history.getSamples(), ui::findTraceStart (history.getSamples()), 1168.0f, 96.0f), 0);
}
