#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace ui
{
    /** A colour with premultiplied channels: alpha 0..1, red, green and blue 0..255 times alpha. */
    struct PremultipliedColour
    {
        float alpha = 0.0f, red = 0.0f, green = 0.0f, blue = 0.0f;

        /** colour at its own alpha times opacity. */
        static PremultipliedColour of (juce::Colour colour, float opacity) noexcept
        {
            const auto a = colour.getFloatAlpha() * opacity;
            return { a, a * (float) colour.getRed(), a * (float) colour.getGreen(), a * (float) colour.getBlue() };
        }

        /** This colour with every channel times share, as a pixel covered by that share takes it. */
        PremultipliedColour times (float share) const noexcept
        {
            return { alpha * share, red * share, green * share, blue * share };
        }

        /** This colour composited over below. */
        PremultipliedColour over (PremultipliedColour below) const noexcept
        {
            const auto keep = 1.0f - alpha;
            return { alpha + keep * below.alpha, red + keep * below.red, green + keep * below.green, blue + keep * below.blue };
        }

        bool operator== (const PremultipliedColour&) const noexcept = default;
    };

    /**
        An opaque RGB image at a component's physical pixel size that our own rasterisers
        composite into, limited to a band of rows (those a paint's clip asks for). Drawing it
        onto an opaque window is a plain copy. Message thread.
    */
    class PixelCanvas
    {
    public:
        /** Makes the canvas width x height pixels (at least 1 x 1), allocating only when the size
            changes, and limits drawing to all its rows. The pixels keep what they held. */
        void setSize (int newWidth, int newHeight);

        /** Limits drawing to rows top .. bottom - 1 (clamped to the canvas). */
        void limitRows (int top, int bottom) noexcept;

        int getWidth() const noexcept { return width; }
        int getHeight() const noexcept { return height; }
        int getTopRow() const noexcept { return topRow; }
        int getBottomRow() const noexcept { return bottomRow; }

        /** Copies the limited rows from source, an RGB image of the canvas's size. */
        void copyRowsFrom (const juce::Image& source) noexcept;

        /** Composites colour over the pixel (x, y), which must lie inside the canvas. */
        void blend (int x, int y, PremultipliedColour colour) noexcept
        {
            blendPixel (pixelAt (x, y), colour);
        }

        /** Composites colour (at its own alpha) over a disc centred on centre with diameter, both
            in pixels, anti-aliased by the share of each pixel it covers. */
        void fillDisc (juce::Point<float> centre, float diameter, juce::Colour colour) noexcept;

        /** Composites colour (at its own alpha) fading linearly to transparent at radius from
            centre, over the pixels whose centres lie inside the ellipse within bounds. Pixels. */
        void fillRadialFade (juce::Point<float> centre, float radius, juce::Colour colour, juce::Rectangle<float> ellipse) noexcept;

        /** Composites colour over the whole width of the rows from top to bottom (in pixels,
            fractional), a partly covered row by the share it is covered. */
        void fillRows (float top, float bottom, juce::Colour colour) noexcept;

        const juce::Image& getImage() const noexcept { return image; }

    private:
        /** One channel of a colour composited over the byte below, keep being 1 - alpha: every
            blend, direct or through a table, takes its bytes from here. */
        static juce::uint8 blendChannel (float channel, float keep, juce::uint8 below) noexcept
        {
            return (juce::uint8) (channel + keep * (float) below + 0.5f);
        }

        static void blendPixel (juce::uint8* at, PremultipliedColour colour) noexcept
        {
            auto& pixel = *reinterpret_cast<juce::PixelRGB*> (at);
            const auto keep = 1.0f - colour.alpha;
            pixel.setARGB (255, blendChannel (colour.red, keep, pixel.getRed()),
                           blendChannel (colour.green, keep, pixel.getGreen()),
                           blendChannel (colour.blue, keep, pixel.getBlue()));
        }

        /** One colour's blend as a map from each byte of a channel to its result, for a colour
            composited over many pixels: each then costs three loads in place of the arithmetic. */
        class BlendTable
        {
        public:
            /** Holds colour's map, building it unless it holds it already. */
            void setColour (PremultipliedColour newColour) noexcept;

            void blend (juce::uint8* at) const noexcept
            {
                auto& pixel = *reinterpret_cast<juce::PixelRGB*> (at);
                pixel.setARGB (255, red[pixel.getRed()], green[pixel.getGreen()], blue[pixel.getBlue()]);
            }

        private:
            PremultipliedColour colour;
            bool built = false;
            std::array<juce::uint8, 256> red {}, green {}, blue {};
        };

        juce::uint8* pixelAt (int x, int y) const noexcept
        {
            return pixels + (size_t) y * (size_t) lineStride + (size_t) x * (size_t) pixelStride;
        }

        // Runs are walked with a pointer and a local stride: a store to a byte could be to any of
        // the canvas's members, so the compiler would otherwise reload them for every pixel.

        /** Calls blendOne on each of count pixels of row y from x on. */
        template <typename BlendOne>
        void forRun (int x, int y, int count, BlendOne&& blendOne) noexcept
        {
            auto* pixel = pixelAt (x, y);
            for (const auto stride = (size_t) pixelStride; count > 0; --count, pixel += stride)
                blendOne (pixel);
        }

        /** Composites colour over count pixels of row y from x on. */
        void blendRun (int x, int y, int count, PremultipliedColour colour) noexcept
        {
            forRun (x, y, count, [colour] (juce::uint8* pixel) { blendPixel (pixel, colour); });
        }

        /** Composites the table's colour over count pixels of row y from x on. */
        void blendRunThroughTable (int x, int y, int count) noexcept
        {
            forRun (x, y, count, [this] (juce::uint8* pixel) { table.blend (pixel); });
        }

        void fillLargeDisc (juce::Point<float> centre, float radius, PremultipliedColour full, int top, int bottom) noexcept;

        juce::Image image;
        juce::uint8* pixels = nullptr;   // the image's first line, valid while it lives
        int width = 0, height = 0, lineStride = 0, pixelStride = 0;
        int topRow = 0, bottomRow = 0;
        BlendTable table;
    };
}
