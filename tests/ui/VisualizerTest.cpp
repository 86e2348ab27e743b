#include "EditorFixture.h"
#include "PaintProbe.h"

#include "ui/widgets/Visualizer.h"

#include <cmath>

namespace
{
    /** Writes count samples of a sine into the processor's scope, as its audio thread does. */
    void writeSine (TonvaleProcessor& processor, double hz, int count)
    {
        int n = 0;
        const auto rate = processor.getSampleRate();
        processor.scopeFifo.write (count).forEach ([&] (int index)
        {
            processor.scopeBuffer[(size_t) index] = (float) std::sin (juce::MathConstants<double>::twoPi * hz * n++ / rate);
        });
    }

    void writeSilence (TonvaleProcessor& processor, int count)
    {
        processor.scopeFifo.write (count).forEach ([&] (int index) { processor.scopeBuffer[(size_t) index] = 0.0f; });
    }

    /** Records the areas a component asks to repaint, by standing in as its cached image. */
    class RepaintAreas : public juce::CachedComponentImage
    {
    public:
        explicit RepaintAreas (juce::Component& c) : owner (c) {}

        juce::RectangleList<int> areas;

        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, true); }
        bool invalidateAll() override { areas.add (owner.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}

    private:
        juce::Component& owner;
    };

    int colourDistance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }
}

using VisualizerTest = EditorFixture;

TEST_F (VisualizerTest, SitsInItsBandAndIsTheScopesOnlyReaderEvenWhenCovered)
{
    openEditor();
    auto& view = mainView();
    auto& visualizer = childOfType<ui::Visualizer> (view);
    EXPECT_EQ (visualizer.getBounds(), juce::Rectangle<int> (16, 632, 1168, 96));
    EXPECT_TRUE (visualizer.isOpaque());

    view.toggleBrowser();   // the browser covers the visualizer's band
    processBlocks (20);
    EXPECT_GT (processor->scopeFifo.getNumReady(), 0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processor->scopeFifo.getNumReady() == 0; }));
}

TEST_F (VisualizerTest, TicksOnTheSharedTimerEverySixteenMilliseconds)
{
    // Each framework timer of its own wakes the timer thread on its own schedule.
    const auto before = ui::SharedTick::numTicksOf (16);
    {
        ui::Visualizer one (*processor), two (*processor);
        EXPECT_EQ (ui::SharedTick::numTicksOf (16), before + 2);
        EXPECT_EQ (ui::SharedTick::numTimers(), 1);

        writeSilence (*processor, 512);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return processor->scopeFifo.getNumReady() == 0; }));
    }
    EXPECT_EQ (ui::SharedTick::numTicksOf (16), before);
}

TEST_F (VisualizerTest, ASineAtOneKilohertzPeaksInTheColumnOfItsBand)
{
    openEditor();
    auto& visualizer = childOfType<ui::Visualizer> (mainView());
    const auto before = paintToImage (visualizer);

    // Peaks stay 0 (nothing was rendered), so no sparks cover the bars; then a silent window
    // clears the trace while the bands are still high.
    writeSine (*processor, 1000.0, 4096);
    for (int tick = 0; tick < 8; ++tick)
        visualizer.timerCallback();
    writeSilence (*processor, 4096);
    visualizer.timerCallback();

    const auto& bands = visualizer.getBands();
    const auto loudest = (int) (std::max_element (bands.begin(), bands.end()) - bands.begin());
    EXPECT_EQ (loudest, 30);   // 923 Hz to 1035 Hz

    const auto after = paintToImage (visualizer);
    const auto w = (float) visualizer.getWidth();
    const auto horizon = 0.58f * (float) visualizer.getHeight();
    // Near the top of band 30's bar, above the lower bars of the bands around it.
    const auto y = (int) (horizon - 0.9f * bands[30] * horizon * 0.95f);

    int brightest = 0, change = 0;
    for (int x = 0; x < after.getWidth(); ++x)
        if (const auto d = colourDistance (after.getPixelAt (x, y), before.getPixelAt (x, y)); d > change)
        {
            change = d;
            brightest = x;
        }

    // Band b's bar covers x = b w / 56 + 1 for w / 56 - 2 pixels.
    const auto barWidth = w / 56.0f;
    EXPECT_GE ((float) brightest, 30.0f * barWidth + 1.0f - 1.0f);
    EXPECT_LE ((float) brightest, 31.0f * barWidth - 1.0f + 1.0f);
    EXPECT_GT (change, 60);
}

TEST_F (VisualizerTest, MetersAndLevelFollowThePublishedPeaks)
{
    openEditor();
    auto& visualizer = childOfType<ui::Visualizer> (mainView());

    struct Case { float left, right, expectLeft, expectRight; };
    const Case cases[] = {
        { 0.5f, 0.25f, 0.5f, 0.25f },
        { 0.0f, 0.5f, 0.45f, 0.5f },                    // the left falls by a tenth a tick
        { std::nanf (""), -1.0f, 0.405f, 0.45f },       // nonsense reads as silence
        { INFINITY, 2.0f, 0.3645f, 2.0f },
    };

    for (const auto& c : cases)
    {
        processor->peakLeft.store (c.left);
        processor->peakRight.store (c.right);
        visualizer.timerCallback();
        EXPECT_NEAR (visualizer.getPeakLeft(), c.expectLeft, 1e-5f);
        EXPECT_NEAR (visualizer.getPeakRight(), c.expectRight, 1e-5f);
        EXPECT_TRUE (std::isfinite (visualizer.getLevel()));
    }

    // A real chord drives the meters: the right meter's fill reaches towards its peak.
    juce::MidiBuffer chord;
    for (int note : { 48, 55, 60 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
    processBlocks (20, chord);
    for (int tick = 0; tick < 30; ++tick)
        visualizer.timerCallback();
    EXPECT_NEAR (visualizer.getPeakRight(), processor->peakRight.load(), 0.25f * processor->peakRight.load());
    EXPECT_GT (visualizer.getLevel(), 0.0f);
    EXPECT_FALSE (visualizer.getTrace().isEmpty());

    const auto image = paintToImage (visualizer);
    const auto h = visualizer.getHeight();
    const auto fillTop = (float) h - 10.0f - juce::jmin (1.0f, visualizer.getPeakRight()) * (float) (h - 20);
    PixelProbe probe (image);
    probe.expectThat (visualizer.getWidth() - 12, (int) fillTop + 2,
                      [] (juce::Colour c) { return c.getBlue() > 150; }, "inside the right meter's fill");
    probe.expectThat (visualizer.getWidth() - 12, 11,
                      [&] (juce::Colour c) { return fillTop < 13.0f || c.getBlue() < 90; }, "the empty track above the fill");
}

TEST_F (VisualizerTest, DrawsItsFixedLinesAtTheSizeAndPixelScaleItNowHas)
{
    ui::Visualizer resizedOne (*processor), freshOne (*processor);
    resizedOne.setSize (1168, 96);
    (void) paintToImage (resizedOne);   // keeps its lines drawn for this size at scale 1

    resizedOne.setSize (584, 60);
    freshOne.setSize (584, 60);

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto seen = paintToImage (resizedOne, scale), expected = paintToImage (freshOne, scale);
        int numDifferent = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                numDifferent += seen.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (numDifferent, 0);
    }
}

TEST_F (VisualizerTest, InSilenceSleepsItsFastTickAndRepaintsOnlyTheRowsOfGroundLinesThatChanged)
{
    ui::Visualizer visualizer (*processor);
    visualizer.setSize (1168, 96);
    visualizer.setVisible (true);
    auto* recorder = new RepaintAreas (visualizer);
    visualizer.setCachedComponentImage (recorder);   // owns it
    const auto awake = ui::SharedTick::numTicksOf (16);

    writeSilence (*processor, 4096);
    visualizer.timerCallback();
    auto shown = paintToImage (visualizer);
    int numRepaintedPixels = 0;
    const int numWakes = 60;   // of the 33 ms drift tick, each taking two 16 ms steps

    for (int wake = 0; wake < numWakes; ++wake)
    {
        SCOPED_TRACE (wake);
        recorder->areas.clear();
        visualizer.driftTimerCallback();
        EXPECT_EQ (ui::SharedTick::numTicksOf (16), awake - 1) << "the 16 ms tick sleeps in silence";
        const auto now = paintToImage (visualizer);

        int numMissed = 0;
        for (int y = 0; y < now.getHeight(); ++y)
            for (int x = 0; x < now.getWidth(); ++x)
                if (now.getPixelAt (x, y) != shown.getPixelAt (x, y) && ! recorder->areas.containsPoint ({ x, y }))
                    ++numMissed;

        EXPECT_EQ (numMissed, 0);
        for (const auto& area : recorder->areas)
            numRepaintedPixels += area.getWidth() * area.getHeight();
        shown = now;
    }

    // The rows a line left and the rows it reached, where each wake repainted all 96 before.
    EXPECT_LT (numRepaintedPixels, numWakes * visualizer.getWidth() * 96 / 5) << numRepaintedPixels / numWakes / visualizer.getWidth();
    EXPECT_GT (numRepaintedPixels, 0) << "the grid still drifts";

    // Sound wakes the fast tick, and the drift tick's steps show it at once.
    writeSine (*processor, 220.0, 768);
    recorder->areas.clear();
    visualizer.driftTimerCallback();
    EXPECT_EQ (ui::SharedTick::numTicksOf (16), awake);
    EXPECT_FALSE (visualizer.getTrace().isEmpty());
    EXPECT_EQ (recorder->areas.getBounds(), visualizer.getLocalBounds());
}

TEST_F (VisualizerTest, InSilenceTheHorizonStillGlowsAcrossTheWholeWidth)
{
    ui::Visualizer visualizer (*processor);
    visualizer.setSize (1168, 96);
    writeSilence (*processor, 4096);
    visualizer.timerCallback();

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = paintToImage (visualizer, scale);
        const auto horizonRow = (int) (0.58f * 96.0f * scale);
        for (const int x : { 40, 584, 1100 })
        {
            const auto px = (int) ((float) x * scale);
            const auto onHorizon = image.getPixelAt (px, horizonRow), above = image.getPixelAt (px, horizonRow - (int) (8.0f * scale));
            EXPECT_GT (onHorizon.getRed() - above.getRed(), 40) << x;
            EXPECT_GT (onHorizon.getBlue() - above.getBlue(), 20) << x;
        }
    }
}

TEST_F (VisualizerTest, APaintOfSomeRowsShowsThoseRowsAsTheyAreNow)
{
    ui::Visualizer visualizer (*processor);
    visualizer.setSize (1168, 96);
    processor->peakLeft.store (0.7f);   // a level, so sparks fly

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        writeSine (*processor, 220.0, 768);
        visualizer.timerCallback();
        const auto before = paintToImage (visualizer, scale);

        writeSine (*processor, 330.0, 768);
        visualizer.timerCallback();
        const auto now = paintToImage (visualizer, scale);
        ASSERT_FALSE (visualizer.getParticles().empty());

        // The screen shows the last frame and only some rows are asked for again: one band, or
        // scattered strips as the drifting grid asks for, which are composited one by one.
        juce::RectangleList<int> oneBand ({ 0, 20, 1168, 30 }), strips;
        for (const auto row : { 3, 4, 5, 40, 57, 70, 95 })
            strips.addWithoutMerging ({ 0, row, 1168, 1 });

        for (const auto* rows : { &oneBand, &strips })
        {
            // A paint at the other scale leaves the canvas nothing of this frame's pixels.
            (void) paintToImage (visualizer, 3.0f - scale);
            const auto screen = paintToImage (1168, 96, scale, [&] (juce::Graphics& g)
            {
                g.drawImageTransformed (before, juce::AffineTransform::scale (1.0f / scale));
                g.reduceClipRegion (*rows);
                visualizer.paintEntireComponent (g, true);
            });

            // Under a clip one row high the framework may round the spectrum's anti-aliased
            // edges a level the other way.
            const auto tolerance = rows == &oneBand ? 0 : 1;
            int numWrong = 0;
            for (int y = 0; y < screen.getHeight(); ++y)
                for (int x = 0; x < screen.getWidth(); ++x)
                {
                    const auto inRows = rows->containsPoint ({ (int) std::floor (((float) x + 0.5f) / scale), (int) std::floor (((float) y + 0.5f) / scale) });
                    numWrong += colourDistance (screen.getPixelAt (x, y), (inRows ? now : before).getPixelAt (x, y)) > tolerance ? 1 : 0;
                }
            EXPECT_EQ (numWrong, 0) << rows->getNumRectangles() << " rectangles";
        }
    }
}

TEST (VisualizerReadouts, VoicesAndPeakTexts)
{
    struct Voices { int count; const char* text; };
    for (const auto& c : { Voices { 0, "VOICES 00" }, Voices { 3, "VOICES 03" }, Voices { 16, "VOICES 16" },
                           Voices { 99, "VOICES 16" }, Voices { -4, "VOICES 00" } })
        EXPECT_EQ (ui::voicesReadout (c.count), c.text);

    struct Peak { float left, right; const char* text; };
    for (const auto& c : { Peak { 0.0f, 0.0f, "-60.0 dB" }, Peak { 0.5f, 0.25f, "-6.0 dB" }, Peak { 0.1f, 1.0f, "0.0 dB" }, Peak { 0.7071f, 0.0f, "-3.0 dB" },
                           Peak { 1.0e-9f, 0.0f, "-60.0 dB" } })
        EXPECT_EQ (ui::peakReadout (c.left, c.right), c.text);
}
