/*
 * Drives envelope 2's display with mouse events in the editor's window and watches what reaches
 * the processor: values, change gestures and undo steps. It also counts the repaints that
 * parameter changes cause. A drag starts from a corner the display reports for its current
 * parameters, so the expected values hold only if the envelope was put back to its starting values
 * first.
 */
#include "GestureCounter.h"
#include "ModPageFixture.h"
#include "RepaintCounter.h"

namespace
{
    // The order sets the slots of envelope(), which reads five names from here, so this list and
    // that array have to keep the same length.
    const char* fields[] = { "attack", "decay", "sustain", "release", "curve" };
}

/** Envelope 2's display (266 x 104: a stage is W = 61.5 wide, the inner height H = 84). */
class EnvelopeDisplayTest : public ModPageFixture
{
protected:
    void SetUp() override
    {
        ModPageFixture::SetUp();
        display = page->getEnv (1).display.get();
        ASSERT_EQ (display->getWidth(), 266);
        resetEnvelope();
    }

    void resetEnvelope()
    {
        // A quarter of each range: p1 at x 40.75, p2 at (53.05, 52), p3 at x 96.1.
        for (auto [id, plain] : { std::pair { "env2_attack", 2.5f }, { "env2_decay", 0.4f }, { "env2_sustain", 0.5f },
                                  { "env2_release", 3.75f }, { "env2_curve", 0.3f } })
            setPlain (*processor, id, plain);
        // The main view's tick cuts the undo history, but a slow machine may not reach one in
        // time: the set-up must never share the next drag's undo step.
        processor->apvts.copyState();
        // The flush above has to come first: values still waiting when the transaction begins
        // would be recorded inside it, as part of the drag that follows.
        processor->undoManager.beginNewTransaction();
    }

    juce::Point<float> corner (int i) const { return display->points()[(size_t) i]; }

    std::array<float, 5> envelope() const
    {
        std::array<float, 5> values {};
        for (size_t f = 0; f < values.size(); ++f)
            values[f] = raw (juce::String ("env2_") + fields[f]);
        return values;
    }

    // The margins take 10 on each side, so W is (266 - 20) / 4 and H is 104 - 20.
    static constexpr float W = 61.5f, H = 84.0f;
    ui::EnvelopeDisplay* display = nullptr;
};

TEST_F (EnvelopeDisplayTest, EachHandleFollowsThePointerAndClampsAtItsStage)
{
    // Handles carry the index of their corner: 1 for attack, 2 for decay and sustain, 4 for
    // release. Release starts at sqrt (3.75 / 15) = 0.5 of its stage, so half a stage more reaches
    // 15.
    struct Case { const char* name; int handle; juce::Point<float> by; const char* id; float expected; };
    const Case cases[] = {
        { "attack back to a quarter stage",  1, { -W / 4.0f, 0.0f }, "env2_attack", 10.0f / 16.0f },   // from 0.5 to 0.25 of W
        { "attack past its quarter",         1, { 200.0f, 0.0f },     "env2_attack", 10.0f },
        { "attack left of the start",        1, { -100.0f, 0.0f },    "env2_attack", 0.0f },
        { "release to its quarter's end",    4, { W / 2.0f, 0.0f },   "env2_release", 15.0f },
        { "release left of the plateau",     4, { -120.0f, 0.0f },    "env2_release", 0.001f },
        { "sustain to the top",              2, { 0.0f, -42.0f },     "env2_sustain", 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PeerMouse mouse (*editor);
        mouse.press (inWindow (*display, corner (c.handle)));
        EXPECT_EQ (display->getDragHandle(), c.handle);
        mouse.dragBy (c.by);
        mouse.release();
        EXPECT_NEAR (raw (c.id), c.expected, 2.0e-3f);   // a float pixel through the parameter's range
        EXPECT_EQ (display->getDragHandle(), ui::noHandle);
        resetEnvelope();
    }
}

TEST_F (EnvelopeDisplayTest, TheDecayHandleMovesDecayAndSustainInOneGestureAndOneUndoStep)
{
    auto& tree = processor->apvts;
    GestureCounter decay (*tree.getParameter ("env2_decay")), sustain (*tree.getParameter ("env2_sustain"));
    GestureCounter attack (*tree.getParameter ("env2_attack"));
    const auto before = envelope();
    const auto stepsBefore = processor->undoManager.getUndoDescriptions().size();

    // Between moves the tree records and the main view's tick runs, as it would under a hand.
    PeerMouse mouse (*editor);
    mouse.press (inWindow (*display, corner (2)));
    for (int move = 0; move < 4; ++move)
    {
        // Decay starts at sqrt (0.4 / 10) = 0.2 of its stage; four moves that add 0.35 in all
        // bring it to 0.55, and 10 x 0.55 x 0.55 = 3.025.
        mouse.dragBy ({ 0.35f * W / 4.0f, -0.25f * H / 4.0f });   // to 0.55 of a stage, sustain 0.75
        ASSERT_TRUE (waitForTheTreeAndTheTick ("env2_sustain"));
    }
    mouse.release();

    EXPECT_NEAR (raw ("env2_decay"), 10.0f * 0.55f * 0.55f, 2.0e-3f);
    EXPECT_NEAR (raw ("env2_sustain"), 0.75f, 1.0e-4f);
    EXPECT_EQ (decay.begins, 1);
    EXPECT_EQ (decay.ends, 1);
    EXPECT_EQ (sustain.begins, 1);
    EXPECT_EQ (sustain.ends, 1);
    EXPECT_EQ (attack.begins, 0);
    EXPECT_EQ (undoStepsAfterTheTick(), stepsBefore + 1);

    processor->undoManager.undo();
    const auto after = envelope();
    for (size_t f = 0; f < after.size(); ++f)
        EXPECT_NEAR (after[f], before[f], 1.0e-5f) << fields[f];
}

TEST_F (EnvelopeDisplayTest, APressOffTheHandlesChangesNothing)
{
    const auto before = envelope();
    GestureCounter decay (*processor->apvts.getParameter ("env2_decay"));

    PeerMouse mouse (*editor);
    // The nearest handle, release at x 126.85, is over 73 pixels away, far beyond the 12 within
    // which a press takes hold.
    mouse.press (inWindow (*display, { 200.0f, 20.0f }));
    EXPECT_EQ (display->getDragHandle(), ui::noHandle);
    mouse.dragBy ({ 3.0f, 0.0f });
    mouse.release();

    EXPECT_EQ (envelope(), before);
    EXPECT_EQ (decay.begins, 0);
}

TEST_F (EnvelopeDisplayTest, RepaintsOnItsCheckOnlyWhenOneOfItsParametersChanged)
{
    // The first check takes in the set-up's values, so that counting starts with nothing pending.
    // The test pumps no messages, so only the checks called by hand run.
    display->timerCallback();
    auto& repaints = RepaintCounter::install (*display);

    display->timerCallback();
    EXPECT_EQ (repaints.count, 0);

    setPlain (*processor, "env1_release", 9.0f);   // another envelope's
    display->timerCallback();
    EXPECT_EQ (repaints.count, 0);

    for (const auto* field : fields)
    {
        SCOPED_TRACE (field);
        repaints.count = 0;
        const auto id = juce::String ("env2_") + field;
        // Halving and adding 0.01 changes any value but 0.02, and none of the five starts there;
        // sustain, for one, goes from 0.5 to 0.26.
        setPlain (*processor, id, raw (id) * 0.5f + 0.01f);
        display->timerCallback();
        display->timerCallback();
        EXPECT_EQ (repaints.count, 1);
    }

    display->setCachedComponentImage (nullptr);
}
