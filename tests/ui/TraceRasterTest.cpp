#include "PaintProbe.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/TraceRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    /** A black canvas of width x height logical pixels at scale, all rows open. */
    ui::PixelCanvas blackCanvas (int width, int height, float scale)
    {
        ui::PixelCanvas canvas;
        canvas.setSize (juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale));
        juce::Graphics (canvas.getImage()).fillAll (juce::Colours::black);
        return canvas;
    }

    int brightness (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getRed();
    }

    struct Difference { int largest = 0, numOver8 = 0; };

    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const auto channel = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                                 std::abs (p.getBlue() - q.getBlue()) });
                d.largest = std::max (d.largest, channel);
                d.numOver8 += channel > 8 ? 1 : 0;
            }
        return d;
    }
}

TEST (TraceRaster, BandCoverageIsTheShareOfAPixelAcrossTheBand)
{
    struct Case { float distance, width, expected; };
    const Case cases[] = {
        { 0.0f, 1.5f, 1.0f },      // a band wider than the pixel, through its centre
        { 0.0f, 0.525f, 0.525f },  // a thin band covers its width of the pixel
        { 0.75f, 1.4f, 0.45f },    // from 0.25 to 0.7 of the pixel
        { 1.0f, 1.5f, 0.25f },
        { 1.2f, 1.4f, 0.0f },      // the band ends at the pixel's edge
        { 3.0f, 9.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.distance);
        EXPECT_NEAR (ui::bandCoverage (c.distance, c.width), c.expected, 1.0e-6f);
    }
}

TEST (TraceRaster, EndsAreRoundOrCutSquareAndShiftsMoveTheWholeStroke)
{
    // A white band 2 wide along y = 10 from x = 10 to 30: rows 9 and 10 lie wholly inside it,
    // row 8 outside. Past the ends only a round end reaches: the centre of pixel (9, 9) lies
    // 0.71 from the end point, so the band covers min(1, 1.21) - 0.21 = 0.79 of it (202).
    const std::vector<juce::Point<float>> line { { 10.0f, 10.0f }, { 20.0f, 10.0f }, { 30.0f, 10.0f } };

    struct Case { bool roundEnds; float shift; int x, y, expected; };
    const Case cases[] = {
        { true, 0.0f, 15, 9, 255 }, { true, 0.0f, 15, 10, 255 }, { true, 0.0f, 15, 8, 0 },
        { true, 0.0f, 9, 9, 202 },  { false, 0.0f, 9, 9, 0 },    { false, 0.0f, 10, 9, 255 },
        { false, 0.0f, 29, 10, 255 }, { false, 0.0f, 30, 10, 0 }, { true, 0.0f, 30, 10, 202 },
        { false, 3.0f, 12, 9, 0 },  { false, 3.0f, 13, 9, 255 },  { false, 3.0f, 32, 9, 255 },
        { false, -3.0f, 7, 9, 255 }, { false, -3.0f, 27, 9, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "round " << c.roundEnds << " shift " << c.shift << " at " << c.x << ", " << c.y);
        auto canvas = blackCanvas (40, 20, 1.0f);
        const ui::TraceStroke stroke { juce::Colours::white, 2.0f, c.shift, c.roundEnds };
        ui::TraceRaster().draw (canvas, line, { &stroke, 1 }, 1.0f);
        EXPECT_NEAR (brightness (canvas.getImage(), c.x, c.y), c.expected, 1);
    }
}

TEST (TraceRaster, LooksLikeTheFrameworksGlowStrokeAtEveryScale)
{
    // A wave of the trace's kind: steep and flat parts, one point every 1.85 pixels.
    std::vector<juce::Point<float>> wave;
    for (int j = 0; j < 100; ++j)
        wave.push_back ({ 10.0f + 1.85f * (float) j, 30.0f - 18.0f * std::sin (0.09f * (float) j) * std::cos (0.023f * (float) j) });

    juce::Path path;
    path.startNewSubPath (wave.front());
    for (size_t j = 1; j < wave.size(); ++j)
        path.lineTo (wave[j]);

    for (const auto scale : { 1.0f, 2.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        for (const auto glow : { 0.8f, 1.5f })
        {
            const auto expected = paintToImage (200, 60, scale, [&] (juce::Graphics& g)
            {
                g.fillAll (juce::Colours::black);
                ui::glowStroke (g, path, ui::colours::cyan, 1.5f, glow);
            });

            auto canvas = blackCanvas (200, 60, scale);
            const auto passes = ui::glowStrokePasses (ui::colours::cyan, 1.5f, glow);
            ui::TraceRaster().draw (canvas, wave, passes, scale);

            // Anti-aliasing by distance differs from the framework's by area at the sharpest
            // bends, by up to about 25 levels in a pixel or two each; a misplaced or missing pass
            // differs by tens of levels all along the stroke.
            const auto d = compare (canvas.getImage(), expected);
            EXPECT_LE (d.largest, 30);
            EXPECT_LT (d.numOver8, expected.getWidth() * expected.getHeight() / 200);
        }
    }
}

TEST (TraceRaster, AGlowAcrossTheCanvasIsTheFrameworksGlowStrokeOfALineAcrossItInTheLimitedRows)
{
    for (const auto scale : { 1.0f, 2.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        struct Line { float y, glow; };
        for (const auto& c : { Line { 30.0f, 0.6f }, Line { 27.68f, 1.2f } })
        {
            juce::Path line;
            line.startNewSubPath (0.0f, c.y);
            line.lineTo (200.0f, c.y);
            const auto expected = paintToImage (200, 60, scale, [&] (juce::Graphics& g)
            {
                g.fillAll (juce::Colours::black);
                ui::glowStroke (g, line, ui::colours::magenta, 1.0f, c.glow);
            });

            auto canvas = blackCanvas (200, 60, scale);
            ui::glowAcross (canvas, c.y * scale, ui::colours::magenta, scale, c.glow);

            // The framework rounds each of the five passes down, a float blend to the nearest:
            // up to a level a pass. A misplaced pass, or the white core missing, differs by tens.
            EXPECT_LE (compare (canvas.getImage(), expected).largest, 5);

            // Limited to rows above the line, only its faint edge there is drawn.
            auto limited = blackCanvas (200, 60, scale);
            const auto lastRow = (int) (c.y * scale) - 1;
            limited.limitRows (0, lastRow);
            ui::glowAcross (limited, c.y * scale, ui::colours::magenta, scale, c.glow);
            for (int row = lastRow; row < limited.getHeight(); ++row)
                ASSERT_EQ (brightness (limited.getImage(), 100, row), 0) << row;
            EXPECT_GT (brightness (limited.getImage(), 100, lastRow - 1), 0);
        }
    }
}

TEST (TraceRaster, DrawsOnlyTheRowsTheCanvasIsLimitedToAndKeepsNothingForTheNextDraw)
{
    const std::vector<juce::Point<float>> diagonal { { 0.0f, 0.0f }, { 40.0f, 40.0f } };
    const auto passes = ui::glowStrokePasses (juce::Colours::white, 2.0f, 1.0f);
    ui::TraceRaster raster;

    auto limited = blackCanvas (40, 40, 1.0f);
    limited.limitRows (10, 20);
    raster.draw (limited, diagonal, passes, 1.0f);

    auto whole = blackCanvas (40, 40, 1.0f), fresh = blackCanvas (40, 40, 1.0f);
    raster.draw (whole, diagonal, passes, 1.0f);
    ui::TraceRaster().draw (fresh, diagonal, passes, 1.0f);
    EXPECT_EQ (compare (whole.getImage(), fresh.getImage()).largest, 0);

    for (int y = 0; y < 40; ++y)
    {
        SCOPED_TRACE (y);
        const auto inside = y >= 10 && y < 20;
        EXPECT_EQ (brightness (limited.getImage(), y, y), inside ? brightness (whole.getImage(), y, y) : 0);
    }
}
