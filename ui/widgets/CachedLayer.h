#pragma once

#include <functional>

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /**
        A picture of part of a component kept between repaints at the pixel scale it was made
        for: made again only when its owner finds it stale, and blended by each repaint at whole
        pixels, fully opaque, reading only the part under the clip.

        Its image covers the logical size at the scale rounded up to whole pixels, the one rule of
        every kept picture: at a fractional scale the last, partly covered row and column are made
        too, and at a whole scale the size is exact. Message thread.
    */
    class CachedLayer
    {
    public:
        /** The pixels that length logical pixels cover at scale: rounded up, at least 1. */
        static int pixelsFor (float length, float scale) noexcept;

        /** Whether the layer holds a picture of width x height logical pixels at scale. */
        bool isMadeFor (float width, float height, float scale) const noexcept;

        /** Makes the layer's image blank (transparent, or black without alpha) for width x height
            logical pixels at scale, in format, and returns it for the owner to draw on in pixels.
            An image of that size and format is cleared and kept rather than made anew. */
        juce::Image& makeBlank (float width, float height, float scale, juce::Image::PixelFormat format);

        /** makeBlank, then draw called on the image in logical coordinates. */
        void draw (float width, float height, float scale, juce::Image::PixelFormat format,
                   const std::function<void (juce::Graphics&)>& draw);

        /** Forgets the picture, so that isMadeFor is false until the next makeBlank. */
        void clear() noexcept;

        /** Draws the picture into g at its logical size at the origin, fully opaque; reads only
            the part under the clip. */
        void blend (juce::Graphics& g) const;

        /** The picture in pixels. */
        const juce::Image& getImage() const noexcept { return image; }

        /** The picture in pixels, for an owner that updates parts of it in place. */
        juce::Image& getImage() noexcept { return image; }

    private:
        juce::Image image;
        float madeWidth = 0.0f, madeHeight = 0.0f, madeScale = 0.0f;
    };
}
