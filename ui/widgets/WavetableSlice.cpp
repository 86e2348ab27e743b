/*
 * Turns a depth into the placement of one slice and a table into the outline drawn there. The
 * constructor fixes the geometry, path() blends the two nearest frames into points on it, and the
 * caption names the nearest whole frame.
 */
#include "ui/widgets/WavetableSlice.h"

#include <algorithm>
#include <cmath>

namespace ui
{
    namespace
    {
        constexpr int pathPoints = 111;
        constexpr int drawnLevel = 3;

        float clampUnit (float x) noexcept
        {
            return x >= 0.0f ? std::min (x, 1.0f) : 0.0f;   // NaN fails the test and goes to 0
        }
    }

    // Depth is initialised first because left and baseline read it. In a 100 x 100 area the
    // baseline runs from 79.6 at the front to 44.4 at the back with amplitude 27, so samples up to
    // 1.2 either way just fit.
    WavetableSlice::WavetableSlice (float d, float innerWidth, float innerHeight) noexcept
        : depth (clampUnit (d)),
          left (14.0f + 0.3f * innerWidth * depth),
          baseline (12.0f + innerHeight - 1.2f * 0.27f * innerHeight - 0.352f * innerHeight * depth),
          width (0.7f * innerWidth),
          amplitude (0.27f * innerHeight)
    {
    }

    juce::Path WavetableSlice::path (const tvl::Wavetable& table, bool closed) const
    {
        const int n = table.frameCount;
        juce::Path slice;

        // The end of the last frame's block must lie within the data before any pointer is formed.
        if (n < 1 || table.data.size() < tvl::Wavetable::blockOffset (n - 1, drawnLevel) + tvl::kMipStride)
            return slice;

        // With 4 frames, depth 0.5 gives f = 1.5, an even blend of frames 1 and 2; depth 1 blends
        // frame 3 with itself.
        const float f = (float) (n - 1) * depth;
        const int i0 = std::min (n - 1, (int) f);
        const int i1 = std::min (n - 1, i0 + 1);
        const float t = f - (float) i0;
        const float* a = table.data.data() + tvl::Wavetable::blockOffset (i0, drawnLevel);
        const float* b = table.data.data() + tvl::Wavetable::blockOffset (i1, drawnLevel);

        for (int j = 0; j < pathPoints; ++j)
        {
            // j = 110 reads sample 2048, the guard copy of sample 0, so the outline closes its cycle.
            const auto k = (size_t) (tvl::kFrameSize * j / (pathPoints - 1));
            const float value = a[k] + (b[k] - a[k]) * t;
            const juce::Point<float> point (left + (float) j * width / (float) (pathPoints - 1), baseline - value * amplitude);

            if (j == 0)
                slice.startNewSubPath (point);
            else
                slice.lineTo (point);
        }

        if (closed)
        {
            slice.lineTo (left + width, baseline);
            slice.lineTo (left, baseline);
            slice.closeSubPath();
        }

        return slice;
    }

    juce::String wavetableCaption (const juce::String& name, float position, int numFrames)
    {
        // Rounds to the nearest frame, counted from 1: position 0.5 of 4 frames reads 3/4.
        const auto frame = std::lround (clampUnit (position) * (float) (numFrames - 1)) + 1;
        return name.toUpperCase() + "  " + juce::String (frame) + "/" + juce::String (numFrames);
    }
}
