/*
 * Composites translucent discs, radial fades and bands of rows straight into the bytes of an
 * opaque RGB image. Each fill clips its shape to the canvas and to the limited rows, then blends
 * the premultiplied colour, scaled by coverage or fade, into the pixels. Long runs of one colour
 * go through a single shared table that gives the same bytes as direct blending. The size must be
 * set before anything is drawn, since that creates the image and the pixel pointer the writes use.
 */
#include "ui/widgets/PixelCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace ui
{
    namespace
    {
        // Building a table costs about 2,850 instructions, as much as a hundred blends (28 each),
        // and a pixel through it costs 13: from this many pixels of one colour on, it pays.
        constexpr int tableWorthPixels = 192;
    }

    // Tabulates blendChannel for each of the 256 bytes that can lie below. With alpha 0.5 and a
    // premultiplied red of 100, a red of 200 below maps to 100 + 100 + 0.5, truncated to 200.
    void PixelCanvas::BlendTable::setColour (PremultipliedColour newColour) noexcept
    {
        // The flag matters because a new table's colour equals full transparency: without it, a
        // transparent colour would seem to be held already and the empty maps would write black.
        if (built && newColour == colour)
            return;

        colour = newColour;
        built = true;
        const auto keep = 1.0f - colour.alpha;
        for (int below = 0; below < 256; ++below)
        {
            red[(size_t) below] = blendChannel (colour.red, keep, (juce::uint8) below);
            green[(size_t) below] = blendChannel (colour.green, keep, (juce::uint8) below);
            blue[(size_t) below] = blendChannel (colour.blue, keep, (juce::uint8) below);
        }
    }

    void PixelCanvas::setSize (int newWidth, int newHeight)
    {
        // A component without a size still gets one pixel, so there is a valid line to point at.
        newWidth = std::max (1, newWidth);
        newHeight = std::max (1, newHeight);

        if (newWidth != width || newHeight != height)
        {
            width = newWidth;
            height = newHeight;
            image = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
            // Only the address and strides are taken from this accessor. A software image keeps
            // its pixels in ordinary memory, so they stay usable after the accessor is gone.
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
            pixels = data.getLinePointer (0);
            lineStride = data.lineStride;
            pixelStride = data.pixelStride;
        }

        // Runs even when the size is unchanged and so undoes an earlier limit: limit the rows
        // after setting the size, not before.
        limitRows (0, height);
    }

    void PixelCanvas::limitRows (int top, int bottom) noexcept
    {
        // The bottom is clamped against the new top, so the band can be empty but never inverted:
        // at height 100, rows 120 to 50 become 100 to 100.
        topRow = std::clamp (top, 0, height);
        bottomRow = std::clamp (bottom, topRow, height);
    }

    void PixelCanvas::copyRowsFrom (const juce::Image& source) noexcept
    {
        jassert (source.getFormat() == juce::Image::RGB && source.getBounds() == image.getBounds());
        const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);

        // Copied line by line, because a line may be padded beyond its last pixel and the two
        // images need not pad alike.
        for (int y = topRow; y < bottomRow; ++y)
            std::memcpy (pixels + (size_t) y * (size_t) lineStride, from.getLinePointer (y), (size_t) (width * pixelStride));
    }

    void PixelCanvas::fillDisc (juce::Point<float> centre, float diameter, juce::Colour colour) noexcept
    {
        const auto radius = 0.5f * diameter;
        // The negated test also turns away a diameter that is not a number.
        if (! (radius > 0.0f))
            return;

        const auto left = std::max (0, (int) std::floor (centre.x - radius));
        const auto right = std::min (width, (int) std::ceil (centre.x + radius));
        const auto top = std::max (topRow, (int) std::floor (centre.y - radius));
        const auto bottom = std::min (bottomRow, (int) std::ceil (centre.y + radius));
        const auto full = PremultipliedColour::of (colour, 1.0f);

        // From this radius on, coverage by distance is off by at most a twentieth of a pixel,
        // as sampling is, and costs a third as much: a spark's halo takes that way.
        if (radius >= 2.5f)
        {
            fillLargeDisc (centre, radius, full, top, bottom);
            return;
        }

        // Each pixel's share of a small disc: the chord of every sub-row is exact across, so
        // only the height is sampled. A pixel inside every chord is covered whole. A sub-row that
        // misses the disc adds exactly nothing to any pixel, so only those crossing it are kept.
        constexpr int subRows = 8;
        std::array<float, subRows> from {}, to {};

        for (int y = top; y < bottom; ++y)
        {
            size_t crossing = 0;
            // innerFrom and innerTo start at the disc's extremes and close in on the shortest
            // chord, which bounds the pixels covered whole; widest bounds the columns worth
            // visiting.
            auto innerFrom = centre.x - radius, innerTo = centre.x + radius, widest = 0.0f;
            for (int s = 0; s < subRows; ++s)
            {
                // Samples the middle of each sub-row, at 1/16, 3/16 and so on to 15/16 of the
                // pixel's height.
                const auto dy = (float) y + ((float) s + 0.5f) / (float) subRows - centre.y;
                const auto squared = radius * radius - dy * dy;
                if (! (squared > 0.0f))
                    continue;

                const auto half = std::sqrt (squared);
                from[crossing] = centre.x - half;
                to[crossing] = centre.x + half;
                innerFrom = std::max (innerFrom, from[crossing]);
                innerTo = std::min (innerTo, to[crossing]);
                widest = std::max (widest, half);
                ++crossing;
            }

            if (crossing == 0)
                continue;

            // The shortest chord speaks for the whole row only if every sub-row has one; at the
            // top or bottom of the disc some miss it, and the pixels there are covered in part.
            const auto allCross = crossing == (size_t) subRows;
            const auto first = std::max (left, (int) std::floor (centre.x - widest));
            const auto last = std::min (right, (int) std::ceil (centre.x + widest));
            for (int x = first; x < last; ++x)
            {
                const auto pixelLeft = (float) x, pixelRight = (float) x + 1.0f;
                if (allCross && pixelLeft >= innerFrom && pixelRight <= innerTo)
                {
                    blend (x, y, full);
                    continue;
                }

                // Sums the overlap of the pixel with each chord, zero where they do not meet. Four
                // sub-rows covering it fully and four by half give 6, a coverage of 6 / 8 = 0.75.
                auto covered = 0.0f;
                for (size_t s = 0; s < crossing; ++s)
                    covered += std::max (0.0f, std::min (pixelRight, to[s]) - std::max (pixelLeft, from[s]));

                const auto coverage = covered / (float) subRows;
                if (coverage > 0.0f)
                    blend (x, y, full.times (coverage));
            }
        }
    }

    void PixelCanvas::fillLargeDisc (juce::Point<float> centre, float radius, PremultipliedColour full, int top, int bottom) noexcept
    {
        // Where the edge is nearly straight across a pixel, a pixel whose centre lies d from the
        // disc's centre is covered by r + 0.5 - d: wholly within r - 0.5, not at all past r + 0.5.
        const auto reach = radius + 0.5f;
        // Squared limits let a pixel be sorted without a square root; radius 10 gives 90.25 for
        // the inside and 110.25 for the outside.
        const auto outside = reach * reach, inside = (radius - 0.5f) * (radius - 0.5f);

        // The inside, covered whole, holds about pi inside pixels, fewer where the rows cut it.
        const auto insidePixels = std::min (juce::MathConstants<float>::pi * inside, (float) (bottom - top) * 2.0f * radius);
        // At radius 10 the inside holds about 283 pixels, enough for the table; cut to 5 rows the
        // estimate is 5 * 20 = 100, and direct blending is used.
        const auto throughTable = insidePixels >= (float) tableWorthPixels;
        if (throughTable)
            table.setColour (full);

        for (int y = top; y < bottom; ++y)
        {
            const auto dy = (float) y + 0.5f - centre.y;
            const auto half = std::sqrt (std::max (0.0f, outside - dy * dy));
            const auto first = std::max (0, (int) std::floor (centre.x - half));
            const auto last = std::min (width, (int) std::ceil (centre.x + half));

            // Only the pixels of the rim need their distance; those between are covered whole.
            const auto innerHalf = inside > dy * dy ? std::sqrt (inside - dy * dy) : -1.0f;
            // The 0.5 shifts from pixel edges to pixel centres: with centre.x 20 and innerHalf 4
            // the run is pixels 16 to 23, whose centres are 16.5 to 23.5. Where the row misses the
            // inside, innerHalf is -1, the bounds cross and the clamps leave an empty run.
            const auto innerFirst = std::clamp ((int) std::ceil (centre.x - innerHalf - 0.5f), first, last);
            const auto innerLast = std::clamp ((int) std::floor (centre.x + innerHalf - 0.5f) + 1, innerFirst, last);

            // Still tests for whole coverage, since rounding can leave such a pixel just outside
            // the inner run.
            const auto rim = [&] (int x)
            {
                const auto dx = (float) x + 0.5f - centre.x;
                const auto squared = dx * dx + dy * dy;
                if (squared <= inside)
                    blend (x, y, full);
                else if (squared < outside)
                {
                    // Between the two limits this lies within 0..1: at radius 10, a pixel 10.2
                    // from the centre gets 10.5 - 10.2 = 0.3.
                    const auto coverage = reach - std::sqrt (squared);
                    blend (x, y, full.times (coverage));
                }
            };

            // The left rim, the run and the right rim meet without overlapping, so no pixel is
            // blended twice; with a translucent colour a second blend would show as a seam.
            for (int x = first; x < innerFirst; ++x)
                rim (x);
            if (throughTable)
                blendRunThroughTable (innerFirst, y, innerLast - innerFirst);
            else
                blendRun (innerFirst, y, innerLast - innerFirst, full);
            for (int x = innerLast; x < last; ++x)
                rim (x);
        }
    }

    void PixelCanvas::fillRadialFade (juce::Point<float> centre, float radius, juce::Colour colour, juce::Rectangle<float> ellipse) noexcept
    {
        // The radius and both sides of the ellipse are divisors below, so none may be zero.
        if (! (radius > 0.0f) || ellipse.isEmpty())
            return;

        const auto left = std::max (0, (int) std::floor (centre.x - radius));
        const auto right = std::min (width, (int) std::ceil (centre.x + radius) + 1);
        const auto top = std::max (topRow, (int) std::floor (centre.y - radius));
        const auto bottom = std::min (bottomRow, (int) std::ceil (centre.y + radius) + 1);

        const auto full = PremultipliedColour::of (colour, 1.0f);
        const auto middle = ellipse.getCentre();
        // Scales the ellipse to a unit circle: in one 40 pixels wide, a pixel 10 from the middle
        // has ex = 0.5.
        const auto toUnitX = 2.0f / ellipse.getWidth(), toUnitY = 2.0f / ellipse.getHeight();

        for (int y = top; y < bottom; ++y)
        {
            const auto dy = (float) y + 0.5f - centre.y;
            const auto ey = ((float) y + 0.5f - middle.y) * toUnitY;
            // The circle's chord on this row limits the columns; beyond it the fade would be zero
            // or less.
            const auto half = std::sqrt (std::max (0.0f, radius * radius - dy * dy));
            const auto first = std::max (left, (int) std::floor (centre.x - half));
            const auto last = std::min (right, (int) std::ceil (centre.x + half));
            for (int x = first; x < last; ++x)
            {
                const auto dx = (float) x + 0.5f - centre.x;
                const auto ex = ((float) x + 0.5f - middle.x) * toUnitX;
                // Falls from 1 at the centre to 0 at the radius, so a quarter of the way out gives
                // 0.75. The ellipse only admits or rejects a pixel, which gives it a hard edge.
                const auto fade = 1.0f - std::sqrt (dx * dx + dy * dy) / radius;
                if (fade > 0.0f && ex * ex + ey * ey <= 1.0f)
                    blend (x, y, full.times (fade));
            }
        }
    }

    void PixelCanvas::fillRows (float top, float bottom, juce::Colour colour) noexcept
    {
        const auto full = PremultipliedColour::of (colour, 1.0f);
        const auto from = std::max (topRow, (int) std::floor (top));
        const auto to = std::min (bottomRow, (int) std::ceil (bottom));

        for (int y = from; y < to; ++y)
        {
            // A band from 2.25 to 4.5 covers row 2 by 0.75, row 3 by 1 and row 4 by 0.5; one from
            // 2.25 to 2.5 covers row 2 by 0.25.
            const auto coverage = std::min ((float) y + 1.0f, bottom) - std::max ((float) y, top);
            const auto row = full.times (coverage);
            if (width >= tableWorthPixels)
            {
                // Wholly covered rows share one colour, so the table is built once for all of them
                // and again only for a partly covered edge row.
                table.setColour (row);
                blendRunThroughTable (0, y, width);
            }
            else
            {
                blendRun (0, y, width, row);
            }
        }
    }
}
