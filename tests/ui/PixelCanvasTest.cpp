#include "ui/widgets/PixelCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    ui::PixelCanvas blackCanvas (int width, int height)
    {
        ui::PixelCanvas canvas;
        canvas.setSize (width, height);
        juce::Graphics (canvas.getImage()).fillAll (juce::Colours::black);
        return canvas;
    }

    /** The white drawn on black: its total in pixels and its centre of mass. */
    struct Ink { double area = 0.0, x = 0.0, y = 0.0; };

    Ink inkOf (const juce::Image& image)
    {
        Ink ink;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto share = image.getPixelAt (x, y).getRed() / 255.0;
                ink.area += share;
                ink.x += share * (x + 0.5);
                ink.y += share * (y + 0.5);
            }
        ink.x /= ink.area;
        ink.y /= ink.area;
        return ink;
    }
}

TEST (PixelCanvas, DiscsCoverTheirAreaAndSitOnTheirSubPixelCentre)
{
    // Sparks move by fractions of a pixel a frame: a disc drawn a quarter pixel further on must
    // move its ink a quarter pixel, or slow sparks judder. Small discs (the cores) and large
    // ones (the halos) are anti-aliased in different ways; both are held here.
    struct Case { float x, y, diameter; };
    const Case cases[] = {
        { 10.0f, 10.0f, 1.5f }, { 10.25f, 10.0f, 1.5f }, { 10.5f, 10.75f, 1.5f },
        { 10.1f, 9.6f, 3.5f }, { 10.62f, 10.2f, 5.2f }, { 10.37f, 10.81f, 7.0f }, { 12.0f, 12.0f, 14.0f }, { 12.6f, 11.3f, 14.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.x << ", " << c.y << " diameter " << c.diameter);
        auto canvas = blackCanvas (24, 24);
        canvas.fillDisc ({ c.x, c.y }, c.diameter, juce::Colours::white);
        const auto ink = inkOf (canvas.getImage());

        // Coverage is sampled (small discs) or taken from the distance (large ones), and every
        // pixel is rounded to a level: a few hundredths of a pixel either way. Weighing pixels
        // at their centres moves the ink of a disc under two pixels wide by up to a twentieth.
        const auto area = juce::MathConstants<double>::pi * c.diameter * c.diameter / 4.0;
        EXPECT_NEAR (ink.area, area, 0.03 * area + 0.02);
        EXPECT_NEAR (ink.x, c.x, 0.06);
        EXPECT_NEAR (ink.y, c.y, 0.06);
    }

    // The smallest core moved on by eighths of a pixel moves its ink on at every step.
    auto last = 0.0;
    for (int step = 0; step <= 8; ++step)
    {
        SCOPED_TRACE (step);
        auto canvas = blackCanvas (24, 24);
        canvas.fillDisc ({ 10.0f + (float) step / 8.0f, 10.0f }, 1.5f, juce::Colours::white);
        const auto x = inkOf (canvas.getImage()).x;
        if (step > 0)
        {
            EXPECT_NEAR (x - last, 0.125, 0.08);
        }
        last = x;
    }
}

TEST (PixelCanvas, DrawsOnlyInsideItselfAndTheRowsItIsLimitedTo)
{
    auto canvas = blackCanvas (20, 20);
    canvas.limitRows (5, 8);
    canvas.fillDisc ({ 2.0f, 6.0f }, 14.0f, juce::Colours::white);        // runs off the left edge
    canvas.fillDisc ({ 19.0f, 7.0f }, 2.5f, juce::Colours::white);        // and off the right
    canvas.fillRows (0.0f, 20.0f, juce::Colours::white.withAlpha (0.5f));
    canvas.fillRadialFade ({ 10.0f, 10.0f }, 30.0f, juce::Colours::white, { 0.0f, 0.0f, 20.0f, 20.0f });

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            if (y < 5 || y >= 8)
            {
                ASSERT_EQ (canvas.getImage().getPixelAt (x, y).getRed(), 0) << x << ", " << y;
            }
        }
}

TEST (PixelCanvas, RowsAndFadesCoverWhatTheyShould)
{
    auto canvas = blackCanvas (10, 10);

    // A band from 2.5 to 3.25 covers half of row 2 and a quarter of row 3.
    canvas.fillRows (2.5f, 3.25f, juce::Colours::white);
    EXPECT_EQ (canvas.getImage().getPixelAt (4, 2).getRed(), 128);
    EXPECT_EQ (canvas.getImage().getPixelAt (4, 3).getRed(), 64);
    EXPECT_EQ (canvas.getImage().getPixelAt (4, 4).getRed(), 0);

    // A fade from white at (5, 5) to nothing 4 away; pixel centres 0.5 and 2.5 away; nothing
    // outside the ellipse, here the left half.
    auto fade = blackCanvas (10, 10);
    fade.fillRadialFade ({ 5.0f, 5.5f }, 4.0f, juce::Colours::white, { 5.0f, -10.0f, 30.0f, 30.0f });
    EXPECT_EQ (fade.getImage().getPixelAt (5, 5).getRed(), 223);   // 255 (1 - 0.5 / 4)
    EXPECT_EQ (fade.getImage().getPixelAt (7, 5).getRed(), 96);    // 255 (1 - 2.5 / 4)
    EXPECT_EQ (fade.getImage().getPixelAt (4, 5).getRed(), 0);
}

TEST (PixelCanvas, ColourOverManyPixelsBlendsEachAsASingleBlendWould)
{
    // Rows this wide, and the inside of a disc this large, go through a table of the colour's
    // blend, narrow rows through the arithmetic: every byte must come out as blend gives it, for
    // every byte below (the canvas holds each level in each channel) and at alpha 0 and 1. The
    // colours follow one another on one canvas, so a table kept from the last colour shows.
    const auto gradient = [] (int width, int height)
    {
        ui::PixelCanvas canvas;
        canvas.setSize (width, height);
        auto image = canvas.getImage();   // shares the canvas's pixels
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x + y), (juce::uint8) (7 * x + 3), (juce::uint8) (255 - x)));
        return canvas;
    };
    const juce::Colour colours[] = { juce::Colour (0x00ff8040), juce::Colour (0xffff8040), juce::Colour (0x80ffffff),
                                     juce::Colour (0x0f00f0ff), juce::Colour (0xe6ff2bd6), juce::Colour (0x01000000) };

    for (const auto width : { 40, 1168 })
    {
        auto canvas = gradient (width, 4), expected = gradient (width, 4);
        for (const auto colour : colours)
        {
            SCOPED_TRACE (testing::Message() << "width " << width << ", colour " << colour.toDisplayString (true));
            // Three quarters of row 0, row 1 whole, half of row 2.
            canvas.fillRows (0.25f, 2.5f, colour);
            const auto full = ui::PremultipliedColour::of (colour, 1.0f);
            for (int x = 0; x < width; ++x)
            {
                expected.blend (x, 0, full.times (0.75f));
                expected.blend (x, 1, full);
                expected.blend (x, 2, full.times (0.5f));
            }

            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ (canvas.getImage().getPixelAt (x, y), expected.getImage().getPixelAt (x, y)) << x << ", " << y;
        }
    }

    for (const auto colour : colours)
    {
        SCOPED_TRACE (colour.toDisplayString (true));
        auto canvas = gradient (300, 64), expected = gradient (300, 64);
        canvas.fillDisc ({ 150.0f, 32.0f }, 60.0f, colour);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 300; ++x)
            {
                // Pixels wholly inside, with a pixel to spare for the rim's rounding.
                if (juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom ({ 150.0f, 32.0f }) < 28.5f)
                {
                    expected.blend (x, y, ui::PremultipliedColour::of (colour, 1.0f));
                    ASSERT_EQ (canvas.getImage().getPixelAt (x, y), expected.getImage().getPixelAt (x, y)) << x << ", " << y;
                }
            }
    }
}
