#include "ui/widgets/EnlargeBilinear.h"

#include "engine/dsp/LaneClones.h"

#include <cmath>
#include <vector>

namespace ui
{
    namespace
    {
        /** The two coarse pixels a fine pixel blends, and the second's weight out of 256. */
        struct Tap
        {
            int first, second;
            juce::uint32 weight;
        };

        /** Blends two widened rows into a line of count bytes, rounding once. Baseline x86-64
            has no vector multiply of 32-bit lanes, so an AVX2 clone does the work where it can. */
        TVL_LANE_CLONES void blendLines (const juce::uint32* upper, const juce::uint32* lower, juce::uint32 weight,
                                         juce::uint8* out, int count) noexcept
        {
            for (int i = 0; i < count; ++i)
                out[i] = (juce::uint8) ((upper[i] * (256 - weight) + lower[i] * weight + 32768) >> 16);
        }

        Tap tapAt (int finePixel, float cellSize, int coarseSize)
        {
            const auto at = ((float) finePixel + 0.5f) / cellSize - 0.5f;
            const auto below = std::floor (at);
            const auto first = (int) below;
            return { juce::jlimit (0, coarseSize - 1, first), juce::jlimit (0, coarseSize - 1, first + 1),
                     (juce::uint32) juce::roundToInt ((at - below) * 256.0f) };
        }
    }

    void enlargeBilinear (const juce::Image& coarse, juce::Image& fine, float cellSize, juce::Rectangle<int> area)
    {
        jassert (coarse.getFormat() == juce::Image::RGB && fine.getFormat() == juce::Image::RGB && cellSize > 0.0f);
        area = area.getIntersection (fine.getBounds());

        if (area.isEmpty() || ! coarse.isValid())
            return;

        // A filter of general transforms (the framework's) measured the largest cost of an idle
        // editor when it enlarged the header's glows. Both images hold their channels in one
        // order, so the filter blends bytes: each coarse row the area reaches is widened once,
        // exactly (x 256), then every fine line blends two widened rows in one straight loop.
        // Rounding only at the end, it matches blending the columns after the rows.
        const juce::Image::BitmapData from (coarse, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (fine, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    juce::Image::BitmapData::writeOnly);
        const auto bytesPerLine = area.getWidth() * to.pixelStride;

        const auto firstRow = tapAt (area.getY(), cellSize, from.height).first;
        const auto lastRow = tapAt (area.getBottom() - 1, cellSize, from.height).second;
        std::vector<juce::uint32> widened ((size_t) ((lastRow - firstRow + 1) * bytesPerLine));

        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto tap = tapAt (area.getX() + x, cellSize, from.width);

            for (int row = firstRow; row <= lastRow; ++row)
            {
                const auto* line = from.getLinePointer (row);
                const auto* left = line + tap.first * from.pixelStride;
                const auto* right = line + tap.second * from.pixelStride;
                auto* out = widened.data() + (row - firstRow) * bytesPerLine + x * to.pixelStride;

                for (int channel = 0; channel < to.pixelStride; ++channel)
                    out[channel] = left[channel] * (256 - tap.weight) + right[channel] * tap.weight;
            }
        }

        for (int y = 0; y < area.getHeight(); ++y)
        {
            const auto tap = tapAt (area.getY() + y, cellSize, from.height);
            blendLines (widened.data() + (tap.first - firstRow) * bytesPerLine, widened.data() + (tap.second - firstRow) * bytesPerLine,
                        tap.weight, to.getLinePointer (y), bytesPerLine);
        }
    }
}
