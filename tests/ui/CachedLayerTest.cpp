/*
 * Checks a cached picture: how a length and a scale become a pixel count, how blending treats
 * fractional edges, and when the image counts as made for a size and scale. The tests use plain
 * images, so no component or window is needed.
 */
#include "ui/widgets/CachedLayer.h"

#include <gtest/gtest.h>

TEST (CachedLayer, ItsPixelsRoundUpSoThatTheLayerCoversTheWholeComponent)
{
    struct Case { float length, scale; int pixels; };
    const Case cases[] = {
        { 1200.0f, 1.0f, 1200 }, { 1200.0f, 2.0f, 2400 },   // whole scales: exact
        { 75.0f, 1.5f, 113 },                                // 112.5: the half pixel is covered
        { 64.0f, 1.25f, 80 },
        { 0.0f, 2.0f, 1 }, { 0.2f, 1.0f, 1 },                // never an empty image
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + " at " + juce::String (c.scale));
        EXPECT_EQ (ui::CachedLayer::pixelsFor (c.length, c.scale), c.pixels);
    }
}

TEST (CachedLayer, AtAFractionalScaleTheBlendedLayerReachesTheLastPartlyCoveredPixel)
{
    constexpr float width = 75.0f, height = 41.0f, scale = 1.5f;   // 112.5 x 61.5 pixels
    const auto fill = juce::Colour (0xff20c0e0), sentinel = juce::Colour (0xff123456);

    ui::CachedLayer layer;
    layer.draw (width, height, scale, juce::Image::RGB, [&] (juce::Graphics& g) { g.fillAll (fill); });

    // 113 by 62 is 112.5 by 61.5 rounded up, so the component covers only half of column 112 and
    // of row 61.
    juce::Image screen (juce::Image::ARGB, 113, 62, true);
    {
        juce::Graphics g (screen);
        // The sentinel would show, or mix into the colour, wherever the layer fell short, so
        // equality with the fill proves full cover.
        g.fillAll (sentinel);
        g.addTransform (juce::AffineTransform::scale (scale));
        layer.blend (g);
    }

    for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 112, 30 }, std::pair { 50, 61 }, std::pair { 112, 61 } })
        EXPECT_EQ (screen.getPixelAt (x, y), fill) << x << ", " << y;
}

TEST (CachedLayer, ItIsMadeForOneSizeAndScaleAndABlankOfTheSameSizeReusesItsImageCleared)
{
    ui::CachedLayer layer;
    EXPECT_FALSE (layer.isMadeFor (60.0f, 40.0f, 1.0f));

    layer.draw (60.0f, 40.0f, 1.0f, juce::Image::ARGB, [] (juce::Graphics& g) { g.fillAll (juce::Colours::red); });
    EXPECT_TRUE (layer.isMadeFor (60.0f, 40.0f, 1.0f));
    EXPECT_FALSE (layer.isMadeFor (60.0f, 40.0f, 2.0f));
    EXPECT_FALSE (layer.isMadeFor (61.0f, 40.0f, 1.0f));

    // A picture that changes on every tick keeps its one image and never shows the last one.
    const auto* pixels = layer.getImage().getPixelData();
    layer.makeBlank (60.0f, 40.0f, 1.0f, juce::Image::ARGB);
    // Comparing the pixel addresses tells a reused image from a new one of the same size.
    EXPECT_EQ (layer.getImage().getPixelData(), pixels);
    EXPECT_EQ (layer.getImage().getPixelAt (30, 20), juce::Colours::transparentBlack);

    layer.clear();
    // After clear the layer matches not even the size and scale it last had.
    EXPECT_FALSE (layer.isMadeFor (60.0f, 40.0f, 1.0f));
}
