#include "ModPageFixture.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "engine/voice/Lfo.h"

#include <functional>

namespace
{
    const Points triangle { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } };
}

/** LFO 1's editor, 560 x 240: x 0..1 over pixels 14..546, y 1..-1 over 20..220. */
class LfoEditorTest : public ModPageFixture
{
protected:
    void SetUp() override
    {
        ModPageFixture::SetUp();
        lfoEditor = &page->getLfoEditor();
        ASSERT_EQ (lfoEditor->getBounds(), juce::Rectangle<int> (10, 270, 560, 240));
    }

    void makeCustom()
    {
        setPlain (*processor, "lfo1_shape", (float) tvl::LfoShape::custom);
        processor->setLfoPoints (0, triangle);
    }

    /** Where shape point (x, y) is in the window. */
    juce::Point<float> at (float x, float y) const
    {
        return inWindow (*lfoEditor, { 14.0f + 532.0f * x, 120.0f - 100.0f * y });
    }

    const Points& points() const { return processor->lfoPoints[0]; }

    ui::LfoEditor* lfoEditor = nullptr;
};

TEST_F (LfoEditorTest, ABuiltInShapeIsNeitherEditedByAClickNorByADrag)
{
    ASSERT_EQ ((int) raw ("lfo1_shape"), (int) tvl::LfoShape::sine);
    const auto before = points();

    PeerMouse mouse (*editor);
    mouse.click (at (0.3f, 0.2f));
    mouse.press (at (0.5f, 1.0f));   // on the stored triangle's middle point
    mouse.dragBy ({ 40.0f, 30.0f });
    EXPECT_EQ (lfoEditor->getSelectedPoint(), -1);
    mouse.release();
    lfoEditor->timerCallback();

    EXPECT_TRUE (samePoints (points(), before));
}

TEST_F (LfoEditorTest, AClickAddsAPointThatTheSameDragMovesOnTheGridSendingOncePerFrame)
{
    makeCustom();
    PeerMouse mouse (*editor);

    // x 0.26 snaps to 8/32; y keeps its exact 0.3 until dragged.
    mouse.press (at (0.26f, 0.3f));
    ASSERT_EQ (points().size(), 4u);
    EXPECT_FLOAT_EQ (points()[1].x, 0.25f);
    EXPECT_NEAR (points()[1].y, 0.3f, 1.0e-5f);
    EXPECT_EQ (lfoEditor->getSelectedPoint(), 1);

    // Drag steps move the point on screen; the processor hears of them once per frame.
    mouse.dragBy ({ 532.0f * 0.1f, -100.0f * 0.2f });
    mouse.dragBy ({ 532.0f * 0.05f, 0.0f });
    EXPECT_FLOAT_EQ (points()[1].x, 0.25f) << "sent before the frame";

    lfoEditor->timerCallback();
    EXPECT_FLOAT_EQ (points()[1].x, 13.0f / 32.0f);   // 0.41 on the 1/32 grid
    EXPECT_FLOAT_EQ (points()[1].y, 0.5f);            // 0.5 on the 1/8 grid

    mouse.dragBy ({ 532.0f * 0.5f, 0.0f });           // past the next point at 0.5
    mouse.release();
    EXPECT_FLOAT_EQ (points()[1].x, 0.499f) << "the release sends the last step";
    EXPECT_EQ (lfoEditor->getSelectedPoint(), -1);

    // With Alt the drag follows the pointer freely.
    mouse.press (at (0.499f, 0.5f), Press::AltLeft);
    ASSERT_EQ (lfoEditor->getSelectedPoint(), 1);
    mouse.dragBy ({ -532.0f * 0.19f, -100.0f * 0.07f });
    mouse.release();
    EXPECT_NEAR (points()[1].x, 0.309f, 1.0e-4f);   // within a float pixel
    EXPECT_NEAR (points()[1].y, 0.57f, 1.0e-4f);
    EXPECT_EQ (points().size(), 4u);
}

TEST_F (LfoEditorTest, AMenuClickRemovesOnlyAnInnerPoint)
{
    struct Case { const char* name; Press press; float x, y; size_t count; };
    const Case cases[] = {
        { "right button on the middle", Press::Right,       0.5f, 1.0f,  2 },
        { "Control-click on the middle", Press::ControlLeft, 0.5f, 1.0f,  2 },
        { "right button on the first",  Press::Right,       0.0f, -1.0f, 3 },
        { "right button on the last",   Press::Right,       1.0f, -1.0f, 3 },
        { "right button on nothing",    Press::Right,       0.3f, -0.6f, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        makeCustom();
        PeerMouse mouse (*editor);
        mouse.click (at (c.x, c.y), c.press);
        EXPECT_EQ (points().size(), c.count);
        EXPECT_EQ (lfoEditor->getSelectedPoint(), -1);
    }
}

TEST_F (LfoEditorTest, DraggingACurveCircleUpOverThePlotBendsItsSegmentBy2)
{
    makeCustom();
    PeerMouse mouse (*editor);

    // Segment 1 runs straight from (0, -1) to (0.5, 1): its circle sits at (0.25, 0).
    mouse.press (at (0.25f, 0.0f));
    ASSERT_EQ (lfoEditor->getSelectedSegment(), 1);
    mouse.dragBy ({ 0.0f, -50.0f });
    mouse.dragBy ({ 30.0f, -50.0f });   // x does not matter
    mouse.release();

    EXPECT_FLOAT_EQ (points()[1].curve, 1.0f);
    EXPECT_FLOAT_EQ (points()[1].x, 0.5f);
    EXPECT_EQ (points()[2].curve, 0.0f);
}

TEST_F (LfoEditorTest, ThePlayheadRidesTheWaveAtThePublishedPhase)
{
    processor->lfoPhases[0] = 0.25f;   // the sine's peak: dot at (14 + 133, 20)
    processor->lfoPhases[1] = 0.75f;
    const auto image = paintToImage (*lfoEditor);
    PixelProbe probe (image);

    const auto whitish = [] (juce::Colour c) { return c.getRed() > 230 && c.getGreen() > 230 && c.getBlue() > 230; };
    probe.expectThat (147, 20, whitish, "the white playhead dot");
    probe.expectThat (413, 220, [&] (juce::Colour c) { return ! whitish (c) && c.getRed() > c.getGreen(); },
                      "the magenta wave's trough without a dot");
}

namespace
{
    /** The component painted alone over transparency, as its parent would see it. */
    juce::Image paintAlone (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
        return image;
    }

    /** before with only regions painted anew over it, as a frame that repaints them shows it. */
    juce::Image repaintedOver (const juce::Image& before, juce::Component& component, const juce::RectangleList<int>& regions)
    {
        auto image = before.createCopy();
        for (const auto& region : regions)
            image.clear (region);

        juce::Graphics g (image);
        if (g.reduceClipRegion (regions))
            component.paintEntireComponent (g, true);
        return image;
    }

    /** The largest difference of any channel between two images of one size. */
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                for (const auto d : { p.getAlpha() - q.getAlpha(), p.getRed() - q.getRed(),
                                      p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                    largest = juce::jmax (largest, std::abs (d));
            }
        return largest;
    }
}

TEST_F (LfoEditorTest, AFrameRepaintsThePlayheadWhereItMovedAndTheWholePlotWhenItsLookChanged)
{
    processor->lfoPhases[0] = 0.3f;
    lfoEditor->timerCallback();   // takes the picture as it stands
    auto& repaints = RepaintCounter::install (*lfoEditor);

    // The playhead's strip: its trail a fifth of the 532-pixel plot long, its glow 12 around
    // the dot, a pixel for the edges and the step it moved (at most 0.05 of the cycle here).
    constexpr int widestStrip = 107 + 2 * 12 + 2 + 27 + 2;
    const juce::Rectangle<int> whole (0, 0, 560, 240);

    enum class Expect { nothing, playhead, wholePlot };
    struct Case { const char* name; std::function<void()> change; Expect expect; };
    const Case cases[] = {
        { "nothing moved",                 [] {},                                                          Expect::nothing },
        { "a tenth of a pixel",            [&] { processor->lfoPhases[0] = 0.3f + 0.1f / 532.0f; },        Expect::nothing },
        { "the phase moved on",            [&] { processor->lfoPhases[0] = 0.35f; },                       Expect::playhead },
        { "the phase wrapped round",       [&] { processor->lfoPhases[0] = 0.01f; },                       Expect::playhead },
        { "another LFO's phase moved",     [&] { processor->lfoPhases[1] = 0.9f; },                        Expect::nothing },
        { "the rate changed",              [&] { setPlain (*processor, "lfo1_rate", 5.0f); },              Expect::wholePlot },
        { "sync turned on",                [&] { setPlain (*processor, "lfo1_sync", 1.0f); },              Expect::wholePlot },
        { "the shape became custom",       [&] { makeCustom(); },                                          Expect::wholePlot },
        { "the phase moved on the custom", [&] { processor->lfoPhases[0] = 0.4f; },                        Expect::playhead },
        { "its points changed",            [&] { processor->setLfoPoints (0, { { 0.0f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } }); },
                                                                                                           Expect::wholePlot },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = paintAlone (*lfoEditor);
        repaints.regions.clear();
        c.change();
        lfoEditor->timerCallback();

        switch (c.expect)
        {
            case Expect::nothing:
                EXPECT_TRUE (repaints.regions.isEmpty());
                break;

            case Expect::wholePlot:
                EXPECT_EQ (repaints.regions.getBounds(), whole);
                break;

            case Expect::playhead:
                ASSERT_FALSE (repaints.regions.isEmpty());
                for (const auto& region : repaints.regions)
                    EXPECT_LE (region.getWidth(), widestStrip) << region.toString();

                // Whatever it left alone looks as a whole repaint would paint it.
                EXPECT_LE (largestDifference (repaintedOver (before, *lfoEditor, repaints.regions), paintAlone (*lfoEditor)), 2);
                break;
        }
    }
}

TEST_F (LfoEditorTest, AtRestTheModPageRepaintsOnlyThePlayheadsStrip)
{
    auto& repaints = RepaintCounter::install (*page);

    // Audio runs as a host would drive it, nothing is played, and the page's ticks (its own,
    // the displays', the editor's frame) run on the message loop: LFO 1 turns at 2 Hz.
    const auto repaintsReach = [&] (int count)
    {
        return pumpMessagesUntil ([&]
        {
            processBlocks (1);
            return repaints.count >= count;
        }, 5000);
    };

    // The first ticks after the page was shown draw its displays once, all in one wake.
    EXPECT_TRUE (repaintsReach (1));
    repaints.count = 0;
    repaints.regions.clear();
    EXPECT_TRUE (repaintsReach (8));

    const auto plot = lfoEditor->getBounds();
    // A frame repaints the old and the new strip (each at most 107 + 2 x 12 + 2 + 1 wide),
    // as one region only when they meet, however far the playhead moved.
    constexpr int widestStrip = 2 * (107 + 2 * 12 + 2 + 1);
    for (const auto& region : repaints.regions)
    {
        SCOPED_TRACE (region.toString());
        EXPECT_TRUE (plot.contains (region));
        EXPECT_LE (region.getWidth(), widestStrip);
    }
}
