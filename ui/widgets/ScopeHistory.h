#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

class EditorFeed;

namespace ui
{
    /** The latest scopeLength samples of the output mix, oldest first. Message thread. */
    class ScopeHistory
    {
    public:
        static constexpr int scopeLength = 4096;
        /** Samples the trace shows from its trigger point. */
        static constexpr int traceLength = 600;

        using Samples = std::array<float, (size_t) scopeLength>;

        /** Moves every sample ready in feed's scope into the history, in reads of at most
            scopeLength, so the history ends with the newest sample. The caller must be the
            scope's only reader. Does not allocate. */
        void drain (EditorFeed& feed) noexcept;

        /** Appends count samples, dropping the oldest. count must be 0..scopeLength. */
        void append (const float* samples, int count) noexcept;

        const Samples& getSamples() const noexcept { return samples; }

    private:
        Samples samples {};
    };

    /** Where the trace starts: the latest rising zero crossing (scope[i - 1] < 0 <= scope[i])
        with i from 3495 down to 2297, else 3495. */
    int findTraceStart (const ScopeHistory::Samples& scope) noexcept;

    /** The points of the trace, left to right. */
    using TracePoints = std::array<juce::Point<float>, (size_t) ScopeHistory::traceLength>;

    /** Lays the 600 samples from start across width x height, enlarged by min(6, 1 / peak),
        into points and returns 600; returns 0 (no trace) when the window's peak is not above
        0.0001. */
    int layOutTrace (TracePoints& points, const ScopeHistory::Samples& scope, int start, float width, float height) noexcept;
}
