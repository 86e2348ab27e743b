/*
 * Drags a knob's modulation badge with a simulated mouse and samples its painted colour, to check
 * that the badge stands for the routing in the highest slot. Routings are written straight into
 * the processor's parameters, so each test calls refreshModulation before it looks at the badge;
 * the knob learns of them there.
 */
#include "GestureCounter.h"
#include "ModDragHost.h"
#include "MouseInput.h"
#include "PaintProbe.h"

#include "ui/widgets/ModSourceLook.h"

namespace
{
    float raw (TonvaleProcessor& processor, const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }
}

using KnobBadgeTest = ModDragFixture;

TEST_F (KnobBadgeTest, DraggingTheBadgeEditsTheHighestSlotsAmountAsOneGesture)
{
    // Slots count from 0 here and from 1 in parameter ids, so slot 3 is mod4_amt and slot 7 is
    // mod8_amt, the one the drag must edit.
    routeTo (*processor, 3, (int) tvl::ModSource::env2, "flt_cutoff", -0.2f);
    routeTo (*processor, 7, (int) tvl::ModSource::lfo1, "flt_cutoff", 0.35f);
    auto& knob = host->knob (0);
    knob.refreshModulation (0.0f, tvl::ModSource::none);
    auto& badge = knob.getBadge();
    ASSERT_TRUE (badge.isVisible());
    EXPECT_EQ (badge.getWidth(), 32);

    GestureCounter gestures (*processor->apvts.getParameter ("mod8_amt"));
    PeerMouse mouse (*host);
    mouse.press (host->centreOf (badge));

    // 120 pixels are worth 1.0 of amount, counted from the press and not from the last clamped
    // value: 60 up gives 0.35 + 0.5 = 0.85, 240 up would give 2.35 and is held at 1, and going
    // back 330 leaves 90 down, 0.35 - 0.75 = -0.4.
    struct Step { float up; float amount; const char* readout; };
    for (const auto& step : { Step { 60.0f, 0.85f, "LFO 1 +85%" },
                              Step { 180.0f, 1.0f, "LFO 1 +100%" },     // 240 up in all: held at 1
                              Step { -330.0f, -0.4f, "LFO 1 -40%" } })   // back down below the start
    {
        SCOPED_TRACE (step.readout);
        mouse.dragBy ({ 0.0f, -step.up });
        EXPECT_NEAR (raw (*processor, "mod8_amt"), step.amount, 1.0e-5f);
        EXPECT_EQ (knob.liveText, step.readout);
    }

    mouse.release();
    EXPECT_TRUE (knob.liveText.isEmpty());
    EXPECT_NEAR (raw (*processor, "mod4_amt"), -0.2f, 1.0e-6f);   // the other routing untouched
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (KnobBadgeTest, TheBadgeIsDrawnInItsLastSourcesFamilyColour)
{
    struct Case { const char* name; int source; };
    const Case cases[] = {
        { "envelope", (int) tvl::ModSource::env2 },
        { "LFO",      (int) tvl::ModSource::lfo4 },
        { "macro",    (int) tvl::ModSource::macro3 },
        { "velocity", (int) tvl::ModSource::velocity },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        routeTo (*processor, 0, (int) tvl::ModSource::env1, "flt_cutoff", 0.2f);   // the first routing's colour is not the badge's
        // Slot 1 is overwritten in each case, since one processor serves them all.
        routeTo (*processor, 1, c.source, "flt_cutoff", 0.3f);
        auto& knob = host->knob (0);
        knob.refreshModulation (0.0f, tvl::ModSource::none);

        // The brightest pixel inside the badge's outline (its text) carries the family's hue;
        // the body is nearly black, so blending with it keeps the hue within a few hundredths.
        const auto image = paintToImage (knob).getClippedImage (knob.getBadge().getBounds().reduced (4, 3));
        juce::Point<int> brightest;
        float best = -1.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto b = image.getPixelAt (x, y).getPerceivedBrightness(); b > best)
                {
                    best = b;
                    brightest = { x, y };
                }

        const auto expected = ui::familyColour ((tvl::ModSource) c.source);
        PixelProbe probe (image);
        // The saturation check rules out a grey or white pixel, whose hue would mean nothing.
        probe.expectThat (brightest.x, brightest.y,
                          [&] (juce::Colour p) { return std::abs (p.getHue() - expected.getHue()) < 0.03f && p.getSaturation() > 0.5f; },
                          "the hue of " + expected.toDisplayString (false));
    }
}
