/*
 * Tests the base page's building blocks through a subclass that opens them up: controls bound to
 * parameters, the shared knob list and the painted panels. Controls are created by parameter
 * index, then driven from both ends, by changing the widget and reading the processor or the
 * reverse. The painting tests compare two images of pages that should differ only in a known way,
 * or not at all, so they need no stored pictures.
 */
#include "EditorFixture.h"
#include "PaintProbe.h"

#include "ui/widgets/Page.h"
#include "ui/widgets/Palette.h"

namespace
{
    /** A page that builds whatever the test asks of it. */
    struct TestPage : ui::Page
    {
        using ui::Page::Page;
        using ui::Page::panel;
        using ui::Page::power;
        using ui::Page::combo;
        using ui::Page::toggleButton;
        using ui::Page::knob;
        using ui::Page::button;
        using ui::Page::panels;
    };

    // The position in the parameter table, which is what the page's control makers take.
    int index (const char* id) { return tvl::findParam (id); }
}

using PageTest = EditorFixture;

TEST_F (PageTest, AComboHasOneItemPerChoiceBoundBothWaysForEveryChoiceParameter)
{
    std::vector<ui::Knob*> allKnobs;
    TestPage page (*processor, allKnobs);
    const auto& specs = tvl::paramSpecs();
    int numChoiceParameters = 0;

    for (int p = 0; p < (int) specs.size(); ++p)
    {
        const auto& spec = specs[(size_t) p];
        if (spec.kind != tvl::ParamKind::Choice)
            continue;

        SCOPED_TRACE (spec.id);
        ++numChoiceParameters;
        // The page lives through the whole loop, so the boxes of all earlier parameters stay bound
        // while this one is tested.
        auto& box = *page.combo (p);
        const auto numChoices = (int) spec.choices.size();
        // Stops here on a mismatch, as the last item's text is read by this count below.
        ASSERT_EQ (box.getNumItems(), numChoices);
        EXPECT_EQ (box.getSelectedItemIndex(), (int) spec.defaultValue);
        EXPECT_EQ (box.getItemText (numChoices - 1), juce::String::fromUTF8 (spec.choices.back().label.c_str()));

        auto* value = processor->apvts.getRawParameterValue (spec.id);
        // The first item, one near the middle and the last: 1, 3 and 5 for five choices. With two
        // choices the last is simply picked twice.
        for (int k : { 1, numChoices / 2 + 1, numChoices })
        {
            // The synchronous notification runs the binding before the call returns, so the value
            // can be read at once.
            box.setSelectedId (k, juce::sendNotificationSync);
            EXPECT_EQ ((int) value->load(), k - 1) << "item " << k;
        }

        // The box still stands on its last item from the loop above, so the step back to 0 is the
        // one that must move it.
        for (int choice : { numChoices - 1, 0 })
        {
            setPlain (*processor, spec.id, (float) choice);
            EXPECT_EQ (box.getSelectedId(), choice + 1) << "choice " << choice;
        }
    }

    // Guards against a loop that skipped everything and so passed without checking a box.
    EXPECT_GT (numChoiceParameters, 60);   // the table's own count, far more than a page shows
}

TEST_F (PageTest, EveryKnobIsListedOnceInCreationOrderAcrossPages)
{
    std::vector<ui::Knob*> allKnobs;
    TestPage first (*processor, allKnobs), second (*processor, allKnobs);
    // A braced list is evaluated left to right, so made holds the knobs in creation order. The
    // pages alternate, and flt_cutoff appears on both: the list counts knobs, not parameters.
    const std::vector<ui::Knob*> made {
        first.knob (index ("flt_cutoff"), {}),
        second.knob (index ("env1_attack"), "Attack"),
        first.knob (index ("flt_reso"), {}),
        second.knob (index ("flt_cutoff"), "Cutoff 2"),
    };

    EXPECT_EQ (allKnobs, made);
    EXPECT_EQ (made[0]->getParentComponent(), &first);
    EXPECT_EQ (made[1]->getParentComponent(), &second);
    EXPECT_TRUE (made[0]->isVisible());
}

TEST_F (PageTest, ControlsWriteTheirParameters)
{
    std::vector<ui::Knob*> allKnobs;
    TestPage page (*processor, allKnobs);
    auto* power = page.power (index ("osc_b_on"));
    auto* sync = page.toggleButton (index ("lfo1_sync"), "Sync", "Lock the rate to the tempo");
    int clicks = 0;
    auto* plain = page.button ("Go", [&clicks] { ++clicks; }, "Does nothing here");

    // Switched on first, because a button that is already off would send no notification when set
    // to off.
    setPlain (*processor, "osc_b_on", 1.0f);
    power->setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (processor->apvts.getRawParameterValue ("osc_b_on")->load(), 0.0f);

    // The expectation is taken from the value before the click, so it holds whichever state the
    // parameter starts in.
    const auto syncBefore = processor->apvts.getRawParameterValue ("lfo1_sync")->load();
    sync->triggerClick();
    plain->triggerClick();
    // Both clicks are only posted by triggerClick; neither has happened until the messages are
    // dispatched.
    dispatchPendingMessages();
    EXPECT_EQ (processor->apvts.getRawParameterValue ("lfo1_sync")->load(), 1.0f - syncBefore);
    EXPECT_EQ (sync->getTooltip(), "Lock the rate to the tempo");
    EXPECT_EQ (clicks, 1);
}

// A binding left behind by its page would write into a destroyed widget, which only a run
// under AddressSanitizer shows; elsewhere this test cannot fail.
TEST_F (PageTest, UnderTheSanitizerAChangeAfterThePageIsGoneReachesNoWidget)
{
    std::vector<ui::Knob*> allKnobs;
    auto page = std::make_unique<TestPage> (*processor, allKnobs);
    page->knob (index ("flt_cutoff"), {});
    page->combo (index ("flt_type"));
    page->power (index ("osc_b_on"));
    page->toggleButton (index ("lfo1_sync"), "Sync", "Lock the rate to the tempo");

    // Destroys the widgets while the processor lives on, so the changes below go out with no page
    // left to receive them. From here allKnobs holds a dangling pointer, which nothing reads.
    page.reset();
    for (const char* id : { "flt_cutoff", "flt_type", "osc_b_on", "lfo1_sync" })
        setPlain (*processor, id, 1.0f);
    // Also runs any update that a change has posted rather than made at once.
    dispatchPendingMessages();
}

TEST_F (PageTest, PaintsATagPillElevenPixelsPerTitleCharacterAfterTheTitle)
{
    std::vector<ui::Knob*> allKnobs;
    TestPage tagged (*processor, allKnobs), plain (*processor, allKnobs);
    // The pages differ in nothing but the tag, so any pixel that differs between their images
    // belongs to the pill.
    for (auto* page : { &tagged, &plain })
    {
        page->setSize (400, 120);
        const auto p = page->panel ("envelope", ui::colours::cyan, 14.0f, page == &tagged ? "LIVE" : "");
        // Panels get no place by themselves here; the test sets the area that panel() leaves to
        // the page's layout.
        page->panels[(size_t) p].area = { 0, 0, 400, 120 };
    }

    // Title of 8 characters at indent 14: the pill starts at 14 + 88 + 14 = 116 and spans 34 x 15 from y 12.
    const auto withTag = paintToImage (tagged), without = paintToImage (plain);
    PixelProbe probe (withTag);
    const auto differ = [&] (int x, int y) { return withTag.getPixelAt (x, y) != without.getPixelAt (x, y); };

    // The pill covers x 116 to 150 and y 12 to 27. The probes sit just inside its ends and about 3
    // pixels outside it, which leaves room for soft edges.
    EXPECT_FALSE (differ (113, 19)) << "paint before the pill";
    EXPECT_TRUE (differ (117, 19)) << "no pill at its left end";
    EXPECT_TRUE (differ (148, 19)) << "no pill at its right end";
    EXPECT_FALSE (differ (153, 19)) << "paint after the pill";
    EXPECT_FALSE (differ (130, 30)) << "paint below the pill";
    // Only this check goes through the probe, so only its failure writes the tagged image to disk.
    probe.expectThat (117, 19, [] (juce::Colour c) { return c.getRed() > c.getGreen(); }, "a magenta tint");
}

TEST_F (PageTest, PanelsFollowTheirAreaTitleAndTheScaleAfterTheFirstPaint)
{
    // The panels are painted from a cache: every change of what they show must reach it.
    std::vector<ui::Knob*> allKnobs;
    TestPage cached (*processor, allKnobs);
    cached.setSize (400, 200);
    const auto p = cached.panel ("filter", ui::colours::cyan, 14.0f, "");
    cached.panels[(size_t) p].area = { 0, 0, 200, 120 };
    // Fills the cache, so that each change below meets a picture that is already out of date.
    paintToImage (cached);

    struct Change { const char* what; std::function<void (TestPage&)> apply; float scale; };
    // The changes add up on one page. Most write a panel's fields directly, with no call that
    // tells the page, so it has to notice them when it paints. The last keeps scale 2, so only the
    // size differs from the step before.
    const Change changes[] = {
        { "moved",   [] (TestPage& page) { page.panels[0].area = { 150, 60, 240, 130 }; }, 1.0f },
        { "renamed", [] (TestPage& page) { page.panels[0].title = "drive"; },              1.0f },
        { "tagged",  [] (TestPage& page) { page.panels[0].tag = "ON"; },                   1.0f },
        { "scaled",  [] (TestPage&) {},                                                     2.0f },
        { "resized", [] (TestPage& page) { page.setSize (420, 210); },                     2.0f },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        change.apply (cached);
        // A page that has never painted has no old picture to show, so its image is the reference
        // for the same panels and size.
        TestPage fresh (*processor, allKnobs);
        fresh.setSize (cached.getWidth(), cached.getHeight());
        fresh.panels = cached.panels;

        const auto shown = paintToImage (cached, change.scale), expected = paintToImage (fresh, change.scale);
        int differing = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                differing += shown.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        // Not one pixel may differ: both images come from the same drawing code at the same scale,
        // so no tolerance is needed.
        EXPECT_EQ (differing, 0);
    }
}
