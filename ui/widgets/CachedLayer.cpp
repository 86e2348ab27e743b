/*
 * Holds one image with the logical size and scale that makeBlank recorded for it: isMadeFor
 * compares a request with them, and blend divides by the scale to bring the pixels back to logical
 * size.
 */
#include "ui/widgets/CachedLayer.h"

#include "ui/widgets/Drawing.h"

#include <cmath>

namespace ui
{
    int CachedLayer::pixelsFor (float length, float scale) noexcept
    {
        // A length of 101 at scale 1.25 is 126.25 and gives 127; the floor of 1 keeps a zero
        // length from asking for an empty image.
        return juce::jmax (1, (int) std::ceil (length * scale));
    }

    bool CachedLayer::isMadeFor (float width, float height, float scale) const noexcept
    {
        return image.isValid() && madeWidth == width && madeHeight == height && madeScale == scale;
    }

    juce::Image& CachedLayer::makeBlank (float width, float height, float scale, juce::Image::PixelFormat format)
    {
        const juce::Rectangle<int> bounds (pixelsFor (width, scale), pixelsFor (height, scale));

        if (image.isValid() && image.getBounds() == bounds && image.getFormat() == format)
            image.clear (bounds);
        else
            image = juce::Image (format, bounds.getWidth(), bounds.getHeight(), true);

        // The logical size is kept, not the pixel size: widths 100.2 and 100.4 at scale 1 both
        // take 101 pixels, yet isMadeFor tells them apart.
        madeWidth = width;
        madeHeight = height;
        madeScale = scale;
        return image;
    }

    void CachedLayer::draw (float width, float height, float scale, juce::Image::PixelFormat format,
                            const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Graphics g (makeBlank (width, height, scale, format));
        g.addTransform (juce::AffineTransform::scale (scale));
        draw (g);
    }

    void CachedLayer::clear() noexcept
    {
        image = {};
    }

    void CachedLayer::blend (juce::Graphics& g) const
    {
        if (! image.isValid())
            return;

        g.setOpacity (1.0f);   // an image is drawn at the opacity of the colour last set
        drawImageUnderClip (g, image, juce::AffineTransform::scale (1.0f / madeScale));
    }
}
