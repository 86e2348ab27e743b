#include "EditorFixture.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

namespace
{
    /** The strongest red-over-green in an area: only the glitch's red copies are that red. */
    int reddest (const juce::Image& image, juce::Rectangle<int> area)
    {
        int best = -255;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                best = juce::jmax (best, (int) p.getRed() - (int) p.getGreen());
            }
        return best;
    }

    /** The largest difference of one colour channel between two images of one size. */
    int largestChannelDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs ((int) p.getRed() - (int) q.getRed()),
                                      std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                      std::abs ((int) p.getBlue() - (int) q.getBlue()));
            }
        return largest;
    }

    /** Whether an area holds a pixel that passes check. */
    bool anyPixel (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& check)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (check (image.getPixelAt (x, y)))
                    return true;
        return false;
    }
}

class HeaderTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        header = std::make_unique<ui::Header> (*processor);
        header->setBounds (0, 0, 1200, 64);
    }

    void TearDown() override
    {
        header.reset();
        EditorFixture::TearDown();
    }

    std::unique_ptr<ui::Header> header;
};

TEST_F (HeaderTest, PaintsTheMarkTitleDividerAndBottomLine)
{
    const auto image = paintToImage (*header);
    PixelProbe probe (image);

    const auto cyanish = [] (juce::Colour p) { return p.getGreen() > 180 && p.getRed() < 120; };
    const auto magentaish = [] (juce::Colour p) { return p.getRed() > 180 && p.getGreen() < 120; };

    // The mark and the title each run from cyan on their left to magenta on their right.
    probe.expectThat (14, 9, [&] (juce::Colour) { return anyPixel (image, { 14, 9, 20, 34 }, cyanish); }, "cyan at the mark's left");
    probe.expectThat (70, 9, [&] (juce::Colour) { return anyPixel (image, { 70, 9, 20, 34 }, magentaish); }, "magenta at the mark's right");
    probe.expectThat (106, 10, [&] (juce::Colour) { return anyPixel (image, { 106, 10, 24, 30 }, cyanish); }, "cyan at the title's left");
    probe.expectThat (200, 10, [&] (juce::Colour) { return anyPixel (image, { 200, 10, 60, 30 }, magentaish); }, "magenta at the title's right");

    // The divider stands out from the strip on both sides of it.
    probe.expectThat (96, 30, [&] (juce::Colour p) { return p.getBrightness() > image.getPixelAt (94, 30).getBrightness() + 0.15f; },
                      "a lighter divider");

    // The bottom line fades in from transparent ends to a strong middle.
    probe.expectThat (600, 63, [] (juce::Colour p) { return p.getBlue() > 180; }, "the bottom line's middle");
    probe.expectThat (0, 63, [] (juce::Colour p) { return p.getBlue() < 60; }, "the bottom line's faded end");

    // No glitch before the first tick.
    EXPECT_LT (reddest (image, { 98, 12, 7, 26 }), 100);
}

TEST_F (HeaderTest, LouderOutputGlitchesMoreInBurstsOfTwoToFiveFrames)
{
    struct Case { float peak; int bursts = 0; };
    Case cases[] = { { 0.0f }, { 1.0f } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.peak);
        processor->peakLeft = c.peak;
        // A fresh header per level: a burst left running by the last one would be counted short.
        header = std::make_unique<ui::Header> (*processor);
        header->setBounds (0, 0, 1200, 64);
        int run = 0;

        for (int tick = 0; tick < 600; ++tick)
        {
            header->timerCallback();
            // The title's red copy moves 4 to 8 pixels left of the title box at x = 106.
            const bool glitching = reddest (paintToImage (*header), { 98, 12, 7, 26 }) > 100;

            if (glitching)
            {
                ++run;
                continue;
            }

            if (run > 0)
            {
                EXPECT_GE (run, 2);
                EXPECT_LE (run, 5);
                ++c.bursts;
            }
            run = 0;
        }
    }

    // About 600 / (83 + 3.5) bursts in silence against 600 / (16 + 3.5) at full level; the
    // loud count falling to the silent one has odds far below one in a million.
    EXPECT_GT (cases[1].bursts, cases[0].bursts);
}

TEST_F (HeaderTest, SkipsTheRepaintOfTicksThatChangeNoColourLevel)
{
    header->setVisible (true);
    auto& repaints = RepaintCounter::install (*header);
    auto shown = paintToImage (*header);
    int numRepaints = 0;
    const int numTicks = 300;

    for (int tick = 0; tick < numTicks; ++tick)
    {
        SCOPED_TRACE (tick);
        const auto before = repaints.count;
        header->timerCallback();
        const auto now = paintToImage (*header);

        if (repaints.count != before)
        {
            shown = now;
            ++numRepaints;
            continue;
        }

        // Each of the three glows moved by less than a level, and a pixel may lie under all
        // three; enlarging the coarse glow layer rounds once more.
        EXPECT_LE (largestChannelDifference (now, shown), 4);
    }

    // A glow drifts a colour level in two ticks at its fastest and in many at its slowest; over
    // these ten seconds 126 ticks repaint.
    EXPECT_LT (numRepaints, numTicks / 2);
}

TEST_F (HeaderTest, RepaintingOnlyTheAreasAskedForKeepsTheWholePictureCurrent)
{
    header->setVisible (true);
    auto& repaints = RepaintCounter::install (*header);
    processor->peakLeft = 1.0f;   // a glitch burst every 20 ticks or so, among the glow steps

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        auto screen = paintToImage (*header, scale);
        int glitchOnlyTicks = 0;

        for (int tick = 0; tick < 300; ++tick)
        {
            SCOPED_TRACE (tick);
            repaints.regions.clear();
            header->timerCallback();

            if (repaints.regions.isEmpty())
                continue;

            // What a screen shows that paints only the asked areas over its last picture.
            {
                juce::Graphics g (screen);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (repaints.regions);
                header->paintEntireComponent (g, true);
            }

            ASSERT_EQ (largestChannelDifference (screen, paintToImage (*header, scale)), 0);

            // The copies stand at most 8 pixels right of the title, which ends at x = 262.
            if (repaints.regions.getBounds().getRight() <= 271)
                ++glitchOnlyTicks;
        }

        // About 50 glitch frames, most of them between glow steps, repaint the mark and the
        // title alone.
        EXPECT_GT (glitchOnlyTicks, 10);
    }
}
