/*
 * Turns mouse positions in the wavetable editor's views into frames, samples, bars and values, and
 * writes pen strokes and bar levels into the caller's vectors. Nothing is kept between calls.
 * Horizontal hits, values and levels are clamped, so a drag that leaves the view still edits its
 * edge.
 */
#include "ui/views/WavetableViewGeometry.h"

#include "engine/wavetable/Wavetable.h"

#include <algorithm>

namespace ui::tableview
{
    int stripFrameAt (int y, int scroll) noexcept
    {
        return y / stripRowHeight + scroll;
    }

    int scrolledStrip (int scroll, float deltaY, int numFrames, int height) noexcept
    {
        // Only whole rows count: a height of 500 holds 10 rows of 46, so 256 frames scroll to 246
        // at most.
        const int last = std::max (0, numFrames - height / stripRowHeight);
        // The cast drops fractions, so a deltaY of -0.5 moves 4 rows on and one below 0.125 in
        // size moves none.
        return std::clamp (scroll - (int) (deltaY * 8.0f), 0, last);
    }

    int waveSampleAt (float x, float width) noexcept
    {
        return std::clamp ((int) (x / width * (float) tvl::kFrameSize), 0, tvl::kFrameSize - 1);
    }

    float waveValueAt (float y, float height) noexcept
    {
        return std::clamp ((height / 2.0f - y) / (0.45f * height), -1.0f, 1.0f);
    }

    void drawStroke (std::vector<float>& frame, juce::Point<float> from, juce::Point<float> to,
                     float width, float height) noexcept
    {
        jassert (frame.size() == (size_t) tvl::kFrameSize);

        int lo = waveSampleAt (from.x, width), hi = waveSampleAt (to.x, width);
        float loValue = waveValueAt (from.y, height), hiValue = waveValueAt (to.y, height);

        // A click, or a move within one sample, would divide by zero in the loop below.
        if (lo == hi)
        {
            frame[(size_t) hi] = hiValue;
            return;
        }

        if (lo > hi)
        {
            std::swap (lo, hi);
            std::swap (loValue, hiValue);
        }

        for (int k = lo; k <= hi; ++k)
            frame[(size_t) k] = loValue + (hiValue - loValue) * (float) (k - lo) / (float) (hi - lo);
    }

    float barWidth (float width) noexcept
    {
        return (width - 8.0f) / (float) numBars;
    }

    int barAt (float x, float width) noexcept
    {
        // Clamped as a float first: a huge x would overflow the int.
        return (int) std::clamp ((x - 4.0f) / barWidth (width), 0.0f, (float) (numBars - 1));
    }

    float barsHeight (float height) noexcept
    {
        return std::max (height - 4.0f - barsTop, 1.0f);
    }

    float barLevelAt (float y, float height) noexcept
    {
        return std::clamp ((height - 4.0f - y) / barsHeight (height), 0.0f, 1.0f);
    }

    void setBar (std::vector<float>& bars, int index, float level) noexcept
    {
        jassert (index >= 0 && index < (int) bars.size());

        // The peak includes the bar being set and is read before the write. With a peak of 0.8,
        // level 0.5 stores 0.25 * 0.8 = 0.2.
        const float peak = std::max (1.0e-6f, *std::max_element (bars.begin(), bars.end()));
        bars[(size_t) index] = level * level * std::max (0.5f, peak);
    }
}
