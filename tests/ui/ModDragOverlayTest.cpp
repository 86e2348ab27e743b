#include "ModDragHost.h"
#include "MouseInput.h"
#include "PaintProbe.h"

namespace
{
    enum Chip { l1, e1, m1, m2 };
    enum KnobIndex { cutoffKnob, feedbackKnob, glideKnob, resoKnob };

    float raw (TonvaleProcessor& processor, const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    /** The sources of the 32 slots. */
    int numRoutes (TonvaleProcessor& processor)
    {
        int n = 0;
        for (int k = 1; k <= 32; ++k)
            n += raw (processor, "mod" + juce::String (k) + "_src") > 0.0f ? 1 : 0;
        return n;
    }
}

using ModDragOverlayTest = ModDragFixture;

TEST_F (ModDragOverlayTest, ADropRoutesTheSourceOnlyToAKnobThatTakesIt)
{
    struct Case
    {
        const char* name;
        Chip chip;
        int knob;                  // -1: an empty spot
        juce::Point<float> nudge;  // from the chip's centre, instead of a knob when knob is -1
        bool routed;
        const char* label;         // shown above the pointer over the knob
    };

    const Case cases[] = {
        { "L1 onto the cutoff",          l1, cutoffKnob,   {},             true,  "+ LFO 1" },
        { "L1 onto an effect parameter", l1, feedbackKnob, {},             true,  "+ LFO 1" },
        { "E1 onto an effect parameter", e1, feedbackKnob, {},             false, "Env 1" },
        { "M1 onto Glide",               m1, glideKnob,    {},             false, "Macro 1" },
        { "L1 onto an empty spot",       l1, -1,           { 300, 150 },   false, "LFO 1" },
        { "L1 moved 3 pixels",           l1, -1,           { 3, 0 },       false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor per case; what was bound to the last one goes first.
        TearDown();
        SetUp();
        auto& chip = host->chip (c.chip);
        auto& overlay = host->overlay;
        const auto start = host->centreOf (chip);
        const auto end = c.knob >= 0 ? host->centreOf (host->knob (c.knob)) : start + c.nudge;

        PeerMouse mouse (*host);
        mouse.press (start);
        mouse.dragBy ((end - start) / 2.0f);
        mouse.dragBy ((end - start) / 2.0f);

        if (c.label == nullptr)
            EXPECT_EQ (overlay.getDragSource(), 0);   // still a click
        else
        {
            EXPECT_EQ (overlay.getDragSource(), chip.getSourceId());
            EXPECT_EQ (overlay.getHighlightSource(), chip.getSourceId());
            EXPECT_EQ (overlay.getPointerLabel(), c.label);
            EXPECT_EQ (overlay.getTarget() != nullptr, c.routed);
            if (c.knob >= 0)
            {
                EXPECT_EQ (host->knob (c.knob).dropTarget, c.routed);
            }
        }

        mouse.release();
        EXPECT_EQ (overlay.getDragSource(), 0);
        EXPECT_EQ (overlay.getTarget(), nullptr);
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE (host->knob (k).dropTarget);

        EXPECT_EQ (numRoutes (*processor), c.routed ? 1 : 0);
        if (c.routed)
        {
            const auto param = host->knob (c.knob).getParamIndex();
            EXPECT_EQ (raw (*processor, "mod1_src"), (float) chip.getSourceId());
            EXPECT_EQ (raw (*processor, "mod1_dst"), destinationPositionOf (tvl::paramSpecs()[(size_t) param].id.c_str()));
            EXPECT_NEAR (raw (*processor, "mod1_amt"), 0.35f, 1.0e-6f);
            EXPECT_EQ (host->knob (c.knob).getMods().size(), 1u);   // the badge shows it at once
        }
    }
}

TEST_F (ModDragOverlayTest, OverAKnobWithTheMatrixFullThePointerSaysSoAndTheDropWritesNothing)
{
    for (int k = 0; k < 32; ++k)
        routeTo (*processor, k, (int) tvl::ModSource::macro3, "osc_a_pos", 0.1f);

    auto& overlay = host->overlay;
    const auto start = host->centreOf (host->chip (l1));
    PeerMouse mouse (*host);
    mouse.press (start);
    mouse.dragBy (host->centreOf (host->knob (cutoffKnob)) - start);

    EXPECT_EQ (overlay.getPointerLabel(), "Matrix full");
    EXPECT_EQ (overlay.getTarget(), nullptr);
    EXPECT_FALSE (host->knob (cutoffKnob).dropTarget);

    mouse.release();
    for (int k = 1; k <= 32; ++k)
        EXPECT_EQ (raw (*processor, "mod" + juce::String (k) + "_src"), (float) tvl::ModSource::macro3);
}

TEST_F (ModDragOverlayTest, RestingOnAnotherTabFor350MsSwitchesThePageAndTheDropThereStillLands)
{
    auto& overlay = host->overlay;
    auto& chip = host->chip (l1);
    const auto start = host->centreOf (chip);
    PeerMouse mouse (*host);
    mouse.press (start);

    // The tab already on is never clicked, however long the pointer rests there: the rest's
    // timer runs out and clicks nothing.
    mouse.dragBy (host->centreOf (host->tabs[0]) - start);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! overlay.isTimerRunning(); }));
    dispatchPendingMessages();
    EXPECT_EQ (host->clicks[0], 0);

    // Another tab: its click waits for the rest's 350 ms, then switches the page.
    mouse.dragBy (host->centreOf (host->tabs[1]) - host->centreOf (host->tabs[0]));
    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getTimerInterval(), 350);
    EXPECT_TRUE (host->pages[0].isVisible());
    pumpMessagesUntil ([&] { return host->pages[1].isVisible(); });
    EXPECT_FALSE (host->pages[0].isVisible());   // the chip that started the drag is hidden now
    EXPECT_TRUE (host->pages[1].isVisible());
    EXPECT_EQ (host->clicks[1], 1);

    auto& reso = host->knob (resoKnob);
    mouse.dragBy (host->centreOf (reso) - host->centreOf (host->tabs[1]));
    EXPECT_EQ (overlay.getTarget(), &reso);
    mouse.release();

    EXPECT_EQ (overlay.getDragSource(), 0);
    EXPECT_EQ (raw (*processor, "mod1_src"), (float) tvl::ModSource::lfo1);
    EXPECT_EQ (raw (*processor, "mod1_dst"), destinationPositionOf ("flt_reso"));
}

TEST_F (ModDragOverlayTest, TheOverlayTakesNoClickAndHoveringM2LightsTheKnobsItModulates)
{
    routeTo (*processor, 0, (int) tvl::ModSource::macro2, "flt_cutoff", 0.4f);
    routeTo (*processor, 1, (int) tvl::ModSource::macro1, "dly_feedback", 0.4f);
    auto& overlay = host->overlay;
    auto& cutoff = host->knob (cutoffKnob);
    EXPECT_NE (host->getComponentAt (host->centreOf (cutoff).roundToInt()), &overlay);

    PeerMouse mouse (*host);
    mouse.moveTo (host->centreOf (cutoff));
    EXPECT_TRUE (cutoff.isHot());   // the knob under the overlay sees the mouse

    mouse.moveTo (host->centreOf (host->chip (m2)));
    EXPECT_EQ (overlay.getHoverSource(), (int) tvl::ModSource::macro2);
    ui::refreshModulation (host->knobList(), processor->modValues, overlay.getHighlightSource());
    EXPECT_TRUE (cutoff.isSourceHighlighted());
    EXPECT_FALSE (host->knob (feedbackKnob).isSourceHighlighted());

    // The ring of diameter 2r - 3 around the dial's face (r 17 about (31, 23) in a 62 x 62 knob)
    // in the macro family's violet; the knob that M1 modulates has none.
    const auto image = paintToImage (*host);
    PixelProbe probe (image);
    // Within 12 levels: the ring is drawn at alpha 0xD9 over the dial's own violet-blue.
    const auto violet = [] (juce::Colour c)
    {
        const auto near = [] (int a, int b) { return std::abs (a - b) <= 12; };
        return near (c.getRed(), 0x8A) && near (c.getGreen(), 0x5C) && near (c.getBlue(), 0xFF);
    };
    for (auto* knob : { &cutoff, &host->knob (feedbackKnob) })
    {
        const auto top = host->getLocalPoint (knob, juce::Point<int> (31, 7));
        if (knob == &cutoff)
            probe.expectThat (top.x, top.y, violet, "the highlight ring in violet");
        else
            probe.expectThat (top.x, top.y, [&] (juce::Colour c) { return ! violet (c); }, "no highlight ring");
    }

    mouse.moveTo ({ 500.0f, 250.0f });
    EXPECT_EQ (overlay.getHoverSource(), 0);
    EXPECT_EQ (overlay.getHighlightSource(), 0);
}
