/*
 * Slides samples through a fixed array, oldest at index 0, and makes a trace of part of it.
 * Samples enter through drain or append; the index from findTraceStart then goes to layOutTrace as
 * its start, so that a steady wave is drawn from the same phase.
 */
#include "ui/widgets/ScopeHistory.h"

#include "processor/EditorFeed.h"

#include <algorithm>
#include <cmath>

namespace ui
{
    void ScopeHistory::drain (EditorFeed& feed) noexcept
    {
        // Each read lands at the history's end, where append would have copied it.
        while (const int count = std::min (feed.numScopeSamplesReady(), scopeLength))
        {
            std::copy (samples.begin() + count, samples.end(), samples.begin());
            feed.readScope (samples.data() + scopeLength - count, count);
        }
    }

    void ScopeHistory::append (const float* newSamples, int count) noexcept
    {
        jassert (count >= 0 && count <= scopeLength);
        if (count <= 0)
            return;

        // Copying towards the front is sound though the ranges overlap; a count of 4096 moves
        // nothing.
        std::copy (samples.begin() + count, samples.end(), samples.begin());
        std::copy (newSamples, newSamples + count, samples.end() - count);
    }

    int findTraceStart (const ScopeHistory::Samples& scope) noexcept
    {
        // 3495 + 600 = 4095, so a full trace fits after the latest start.
        constexpr int latest = 3495, earliest = 2297;

        for (int i = latest; i >= earliest; --i)
            if (scope[(size_t) i - 1] < 0.0f && scope[(size_t) i] >= 0.0f)
                return i;

        return latest;
    }

    int layOutTrace (TracePoints& points, const ScopeHistory::Samples& scope, int start, float width, float height) noexcept
    {
        jassert (start >= 0 && start + ScopeHistory::traceLength <= ScopeHistory::scopeLength);
        const auto* window = scope.data() + start;

        float peak = 0.0f;
        for (int j = 0; j < ScopeHistory::traceLength; ++j)
            peak = std::max (peak, std::abs (window[j]));

        if (! (peak > 0.0001f))
            return 0;

        // A peak of 0.5 gives 2; a peak of 0.1 would give 10 and is held at 6.
        const auto gain = std::min (6.0f, 1.0f / peak);

        // Peaks stay within 0.22 of the height around the line at 0.34.
        for (int j = 0; j < ScopeHistory::traceLength; ++j)
            points[(size_t) j] = { 30.0f + (float) j * (width - 60.0f) / (float) ScopeHistory::traceLength,
                                   0.34f * height - 0.22f * height * gain * window[j] };

        return ScopeHistory::traceLength;
    }
}
