#include "EditorFixture.h"
#include "MouseInput.h"
#include "RepaintCounter.h"

#include "ui/views/pages/FxCardLayout.h"
#include "ui/views/pages/FxPage.h"

#include <map>

namespace
{
    using M = tvl::FxModule;
    const juce::Point<int> pageOrigin { 16, 104 };   // the page in the main view, at scale 1

    ui::FxPage& fxPageOf (ui::MainView& view)
    {
        for (auto* child : view.getChildren())
            if (auto* page = dynamic_cast<ui::FxPage*> (child))
                return *page;

        ADD_FAILURE() << "the main view has no effects page";
        std::abort();
    }

    std::vector<juce::String> orderIds (const int (&order)[tvl::kNumFxModules])
    {
        std::vector<juce::String> ids;
        for (int module : order)
            ids.push_back (tvl::fxModuleId ((M) module));
        return ids;
    }
}

/** The editor on the desktop with the FX tab on. */
class FxPageTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditorOnDesktop();
        mouse = std::make_unique<PeerMouse> (*editor);
        mouse->click ({ 196.0f + 42.0f, 84.0f });
        dispatchPendingMessages();
        page = &fxPageOf (mainView());
    }

    /** A point of the page, in window coordinates. */
    static juce::Point<float> at (juce::Point<int> pagePoint) { return (pagePoint + pageOrigin).toFloat(); }

    /** The processor's order. */
    ui::FxOrder order() const { return ui::toFxOrder (processor->fxOrder); }

    /** The undo steps so far, pending parameter changes flushed. */
    int undoSteps()
    {
        processor->apvts.copyState();
        return processor->undoManager.getUndoDescriptions().size();
    }

    /** The module identifiers of the order in the state document. */
    std::vector<juce::String> documentOrder()
    {
        std::vector<juce::String> ids;
        const auto state = juce::JSON::parse (processor->stateAsJson());
        if (auto* list = state["extra"]["fxOrder"].getArray())
            for (const auto& id : *list)
                ids.push_back (id.toString());
        return ids;
    }

    /** The order the audio thread runs next. */
    ui::FxOrder engineOrder() const { return processor->engine.effects.getOrder(); }

    std::unique_ptr<PeerMouse> mouse;
    ui::FxPage* page = nullptr;
};

TEST_F (FxPageTest, LaysOutTwelveCardsInProcessingOrderWithTheirControls)
{
    ASSERT_TRUE (page->isShowing());
    EXPECT_EQ (page->getRackList().getBounds(), juce::Rectangle<int> (8, 38, 184, 474));

    // Default order: position i is row i / 3, column i % 3; a card is 314 x 124.
    int numKnobs = 0;
    for (const auto& card : page->getModules())
    {
        const auto m = (int) card.module;
        SCOPED_TRACE (tvl::fxModuleName (card.module));
        const juce::Rectangle<int> area { 208 + (m % 3) * 322, (m / 3) * 132, 314, 124 };
        EXPECT_EQ (page->getCardArea (card.module), area);
        EXPECT_EQ (card.powerButton->getBounds(), juce::Rectangle<int> (area.getX() + 8, area.getY() + 7, 24, 24));
        numKnobs += (int) card.cardKnobs.size();
    }
    EXPECT_EQ (numKnobs, 47);

    // The first and last knob of a card, and its choice boxes, relative to the card.
    struct Case { M module; juce::Rectangle<int> first, last, combo1, combo2; };
    const Case cases[] = {
        { M::distortion, { 107, 34, 64, 70 }, { 235, 34, 64, 70 }, { 214, 8, 92, 22 }, {} },   // right of the curve
        { M::fracture,   { 29, 34, 64, 70 },  { 221, 34, 64, 70 }, { 178, 8, 62, 22 }, { 244, 8, 62, 22 } },
        { M::resonator,  { 99, 34, 52, 70 },  { 255, 34, 52, 70 }, { 214, 8, 92, 22 }, {} },
        { M::reverb,     { 7, 34, 50, 70 },   { 257, 34, 50, 70 }, {}, {} },
        { M::chorus,     { 61, 34, 64, 70 },  { 189, 34, 64, 70 }, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (tvl::fxModuleName (c.module));
        const auto& card = page->getModules()[(size_t) c.module];
        const auto origin = page->getCardArea (c.module).getPosition();
        EXPECT_EQ (card.cardKnobs.front()->getBounds() - origin, c.first);
        EXPECT_EQ (card.cardKnobs.back()->getBounds() - origin, c.last);
        EXPECT_EQ (card.combo1 != nullptr ? card.combo1->getBounds() - origin : juce::Rectangle<int>(), c.combo1);
        EXPECT_EQ (card.combo2 != nullptr ? card.combo2->getBounds() - origin : juce::Rectangle<int>(), c.combo2);
    }

    // The delay's toggles sit left of its time division.
    std::map<juce::String, juce::Rectangle<int>> toggles;
    for (auto* child : page->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            toggles[button->getButtonText()] = button->getBounds() - page->getCardArea (M::delay).getPosition();
    EXPECT_EQ (toggles["Sync"], juce::Rectangle<int> (110, 8, 48, 22));
    EXPECT_EQ (toggles["Ping"], juce::Rectangle<int> (162, 8, 48, 22));

    // Cards narrower than 13 pixels keep their knobs, at width 0.
    page->setSize (260, 520);
    for (const auto& card : page->getModules())
        for (auto* knob : card.cardKnobs)
            EXPECT_EQ (knob->getWidth(), 0) << tvl::fxModuleName (card.module);
}

TEST_F (FxPageTest, EveryPowerSwitchTurnsItsOwnModuleOnAndOff)
{
    for (const auto& card : page->getModules())
    {
        const auto& spec = tvl::paramSpecs()[(size_t) (tvl::kFxBase + tvl::fxModuleEnable (card.module))];
        SCOPED_TRACE (spec.id);
        auto* value = processor->apvts.getRawParameterValue (spec.id);

        for (const bool on : { true, false, true })
        {
            card.powerButton->setToggleState (on, juce::sendNotificationSync);
            EXPECT_EQ (value->load() > 0.5f, on);
        }
    }
}

TEST_F (FxPageTest, DraggingATitleStripMovesTheCardAtOnceWithoutAnUndoStep)
{
    const ui::FxOrder start { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    const auto steps = undoSteps();
    const auto distortion = page->getCardArea (M::distortion);
    const auto phaser = page->getCardArea (M::phaser);   // position 4
    const auto toPhaser = (phaser.getCentre() - distortion.getCentre()).toFloat();

    // A press below the 32-pixel strip, on the card's display, starts no drag.
    mouse->press (at (distortion.getPosition() + juce::Point<int> (30, 60)));
    mouse->dragBy (toPhaser);
    mouse->release();
    EXPECT_EQ (order(), start);

    // Pressed on the strip, the card takes the place of the card it is dragged onto at once,
    // the cards between shifting back; moving on within it changes nothing more.
    mouse->press (at (distortion.getPosition() + juce::Point<int> (150, 20)));
    mouse->dragBy (toPhaser);
    const ui::FxOrder moved { 1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11 };
    EXPECT_EQ (order(), moved);
    EXPECT_EQ (page->getCardArea (M::distortion), phaser);
    EXPECT_EQ (page->getCardArea (M::chorus), juce::Rectangle<int> (208 + 322, 0, 314, 124));
    mouse->dragBy ({ 20.0f, 10.0f });
    mouse->release();
    dispatchPendingMessages();

    EXPECT_EQ (order(), moved);
    EXPECT_EQ (engineOrder(), moved);
    EXPECT_EQ (undoSteps(), steps);
    EXPECT_EQ (documentOrder(), orderIds (processor->fxOrder));
}

TEST_F (FxPageTest, DraggingARackRowMovesItsModuleAndTheCardsFollow)
{
    // Rows of the 474-pixel list are 39 high; the list starts at (8, 38) in the page.
    const auto inList = [] (int y) { return juce::Point<int> (8 + 100, 38 + y); };
    const ui::FxOrder start { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    const auto steps = undoSteps();

    struct Case { const char* name; int pressY, toY; ui::FxOrder expected; };   // list coordinates
    const Case cases[] = {
        { "row 10 above the top",    9 * 39 + 17, -30,        { 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11 } },
        { "row 1 below the last",    17,          600,        { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0 } },
        { "row 3 two rows down",     2 * 39 + 17, 4 * 39 + 5, { 0, 1, 3, 4, 2, 5, 6, 7, 8, 9, 10, 11 } },
        { "below the rows, no drag", 470,         20,         start },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor->setFxOrder (start.data());

        mouse->press (at (inList (c.pressY)));
        mouse->dragBy ({ 0.0f, (float) (c.toY - c.pressY) });
        mouse->release();
        EXPECT_EQ (order(), c.expected);

        // The cards follow on the page's next tick.
        pumpMessagesUntil ([&]
        {
            for (int position = 0; position < tvl::kNumFxModules; ++position)
                if (page->getCardArea ((M) c.expected[(size_t) position]) != ui::fxCardArea (position, 1168, 520))
                    return false;
            return true;
        });

        for (int position = 0; position < tvl::kNumFxModules; ++position)
            EXPECT_EQ (page->getCardArea ((M) c.expected[(size_t) position]), ui::fxCardArea (position, 1168, 520)) << position;

        EXPECT_EQ (engineOrder(), c.expected);
        EXPECT_EQ (documentOrder(), orderIds (processor->fxOrder));
    }

    EXPECT_EQ (undoSteps(), steps);
}

TEST_F (FxPageTest, HoverAndTheLiveDisplaysRepaintNoOtherCardsKnobs)
{
    // What our components ask the window to repaint, not what it paints: the window system may
    // repaint all of it at any time (the framework's X11 peer does when it remakes its back buffer).
    auto& windowRepaints = RepaintCounter::install (*editor);
    std::vector<ui::Knob*> knobs, fractureKnobs;
    for (const auto& card : page->getModules())
        for (auto* knob : card.cardKnobs)
        {
            knobs.push_back (knob);
            if (card.module == M::fracture)
                fractureKnobs.push_back (knob);
        }

    auto& pageRepaints = RepaintCounter::install (*page);
    const auto isRepainted = [&] (ui::Knob* knob)
    {
        return windowRepaints.regions.intersects (editor->getLocalArea (knob, knob->getLocalBounds()));
    };
    const auto paintedKnobs = [&] (const std::vector<ui::Knob*>& except)
    {
        std::vector<juce::String> painted;
        for (auto* knob : knobs)
            if (isRepainted (knob) && std::find (except.begin(), except.end(), knob) == except.end())
                painted.push_back (tvl::paramSpecs()[(size_t) knob->getParamIndex()].id);
        return painted;
    };
    const auto resetCounts = [&] { windowRepaints.regions.clear(); pageRepaints.count = 0; };
    ASSERT_TRUE (waitForTicks (100));   // every tick of the page has shown what it starts with
    resetCounts();

    // Moving within one title strip repaints nothing once the card is hovered.
    const auto distortion = page->getCardArea (M::distortion);
    mouse->moveTo (at (distortion.getPosition() + juce::Point<int> (60, 20)));
    pageRepaints.count = 0;
    for (int x = 70; x < 200; x += 10)
        mouse->moveTo (at (distortion.getPosition() + juce::Point<int> (x, 20)));
    EXPECT_EQ (pageRepaints.count, 0);

    // Another card's strip, rack rows (which outline their cards) and the page between cards.
    mouse->moveTo (at (page->getCardArea (M::reverb).getPosition() + juce::Point<int> (120, 20)));
    for (int row = 0; row < 4; ++row)
        mouse->moveTo (at ({ 100, 38 + 39 * row + 17 }));
    mouse->moveTo (at ({ 204, 300 }));
    ASSERT_TRUE (waitForTicks (100));   // the rack list's and the page's ticks have seen the hover
    EXPECT_EQ (paintedKnobs ({}), std::vector<juce::String>());

    // The displays change: a chord, the modules on, another curve.
    resetCounts();
    setPlain (*processor, "frc_on", 1.0f);
    setPlain (*processor, "res_on", 1.0f);
    setPlain (*processor, "dist_mode", 2.0f);
    for (int note : { 60, 64, 67 })
        processor->keyboardState.noteOn (1, note, 0.8f);
    processBlocks (30);
    ASSERT_TRUE (waitForTicks (33, 3));
    EXPECT_GT (pageRepaints.count, 0);
    EXPECT_EQ (paintedKnobs (fractureKnobs), std::vector<juce::String>());   // the halo reaches the fracture's own

    // The check is real: a knob whose value changes is repainted.
    setPlain (*processor, "dly_mix", 0.9f);
    auto* delayMix = page->getModules()[(size_t) M::delay].cardKnobs.back();
    pumpMessagesUntil ([&] { return isRepainted (delayMix); });
    EXPECT_EQ (paintedKnobs (fractureKnobs), std::vector<juce::String> { "dly_mix" });
}
