#include "ui/widgets/EnlargeBilinear.h"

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

        Tap tapAt (int finePixel, float cellSize, int coarseSize)
        {
            const auto at = ((float) finePixel + 0.5f) / cellSize - 0.5f;
            const auto below = std::floor (at);
            const auto first = (int) below;
            return { juce::jlimit (0, coarseSize - 1, first), juce::jlimit (0, coarseSize - 1, first + 1),
                     (juce::uint32) juce::roundToInt ((at - below) * 256.0f) };
        }

        const juce::PixelRGB& pixelOf (const juce::uint8* line, int x, int stride)
        {
            return *reinterpret_cast<const juce::PixelRGB*> (line + x * stride);
        }
    }

    void enlargeBilinear (const juce::Image& coarse, juce::Image& fine, float cellSize, juce::Rectangle<int> area)
    {
        jassert (coarse.getFormat() == juce::Image::RGB && fine.getFormat() == juce::Image::RGB && cellSize > 0.0f);
        area = area.getIntersection (fine.getBounds());

        if (area.isEmpty() || ! coarse.isValid())
            return;

        // A filter of general transforms (the framework's) measured the largest cost of an idle
        // editor when it enlarged the header's glows; this one blends two rows once per line,
        // then two columns of that line per pixel, from taps worked out once per column.
        const juce::Image::BitmapData from (coarse, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (fine, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    juce::Image::BitmapData::writeOnly);

        std::vector<Tap> columns ((size_t) area.getWidth());
        for (int x = 0; x < area.getWidth(); ++x)
            columns[(size_t) x] = tapAt (area.getX() + x, cellSize, from.width);

        std::vector<juce::uint32> line ((size_t) from.width * 3);   // one row blended, x 256

        for (int y = 0; y < area.getHeight(); ++y)
        {
            const auto row = tapAt (area.getY() + y, cellSize, from.height);
            const auto* upper = from.getLinePointer (row.first);
            const auto* lower = from.getLinePointer (row.second);

            for (int c = 0; c < from.width; ++c)
            {
                const auto& a = pixelOf (upper, c, from.pixelStride);
                const auto& b = pixelOf (lower, c, from.pixelStride);
                auto* blended = line.data() + c * 3;
                blended[0] = a.getRed() * (256 - row.weight) + b.getRed() * row.weight;
                blended[1] = a.getGreen() * (256 - row.weight) + b.getGreen() * row.weight;
                blended[2] = a.getBlue() * (256 - row.weight) + b.getBlue() * row.weight;
            }

            auto* out = to.getLinePointer (y);

            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto& tap = columns[(size_t) x];
                const auto* left = line.data() + tap.first * 3;
                const auto* right = line.data() + tap.second * 3;
                const auto mix = [&] (int channel)
                {
                    return (juce::uint8) ((left[channel] * (256 - tap.weight) + right[channel] * tap.weight + 32768) >> 16);
                };

                reinterpret_cast<juce::PixelRGB*> (out + x * to.pixelStride)->setARGB (255, mix (0), mix (1), mix (2));
            }
        }
    }
}
