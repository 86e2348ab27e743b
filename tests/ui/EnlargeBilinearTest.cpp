#include "ui/widgets/EnlargeBilinear.h"

#include <gtest/gtest.h>

namespace
{
    /** Two columns by two rows: black, red on top; green, blue below. */
    juce::Image fourCells()
    {
        juce::Image coarse (juce::Image::RGB, 2, 2, true);
        coarse.setPixelAt (1, 0, juce::Colour (0xFFFF0000));
        coarse.setPixelAt (0, 1, juce::Colour (0xFF00FF00));
        coarse.setPixelAt (1, 1, juce::Colour (0xFF0000FF));
        return coarse;
    }
}

TEST (EnlargeBilinear, BlendsTheCellsAroundEachPixelCentreAndExtendsTheBorder)
{
    // Cells of 8 pixels: the cells' centres fall between pixels 3 and 4 and between 11 and 12,
    // so pixel 4 lies 1/16 of the way from the first to the second and pixel 7 lies 7/16.
    juce::Image fine (juce::Image::RGB, 16, 16, true);
    ui::enlargeBilinear (fourCells(), fine, 8.0f, fine.getBounds());

    struct Case { int x, y; juce::uint8 red, green, blue; };
    const Case cases[] = {
        { 0, 0,   0, 0, 0 },        // beyond the first centre: the border cell alone
        { 15, 0,  255, 0, 0 },
        { 0, 15,  0, 255, 0 },
        { 15, 15, 0, 0, 255 },
        { 3, 0,   0, 0, 0 },
        { 4, 0,   16, 0, 0 },
        { 7, 0,   112, 0, 0 },
        { 15, 7,  143, 0, 112 },    // 7/16 of the way from red down to blue
        { 7, 7,   63, 63, 49 },     // 81, 63, 63 and 49 / 256 of black, red, green and blue
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        const auto p = fine.getPixelAt (c.x, c.y);
        EXPECT_NEAR (p.getRed(), c.red, 1);
        EXPECT_NEAR (p.getGreen(), c.green, 1);
        EXPECT_NEAR (p.getBlue(), c.blue, 1);
    }
}

TEST (EnlargeBilinear, WritesOnlyInsideTheAreaAndMatchesAWholeEnlargementThere)
{
    juce::Image whole (juce::Image::RGB, 40, 24, true);
    ui::enlargeBilinear (fourCells(), whole, 20.0f, whole.getBounds());

    juce::Image part (juce::Image::RGB, 40, 24, false);
    part.clear (part.getBounds(), juce::Colours::white);
    const juce::Rectangle<int> area (13, 5, 20, 30);   // runs past the bottom edge
    ui::enlargeBilinear (fourCells(), part, 20.0f, area);

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const auto expected = area.contains (x, y) ? whole.getPixelAt (x, y) : juce::Colours::white;
            ASSERT_EQ (part.getPixelAt (x, y), expected) << x << ", " << y;
        }
}
