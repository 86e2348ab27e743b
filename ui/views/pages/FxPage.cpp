/*
 * Builds a card for each effect module once, then moves the cards about as the processing order
 * changes. The place of a card comes from shownOrder alone: resized() turns it into areas stored
 * in panels, and painting, hit tests and repaints read them back from there. A drag changes
 * shownOrder and passes it to the processor, while the timer copies the processor's order back
 * when the two differ. The live displays are painted from shown, which the timer refreshes after
 * comparing it with new readings. rackHover, hoverModule and dragModule hold a module number, not
 * a position, or -1 for none.
 */
#include "ui/views/pages/FxPage.h"

#include "processor/PluginProcessor.h"
#include "ui/views/pages/FxCardLayout.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"

#include <algorithm>

namespace ui
{
    namespace
    {
        using F = tvl::FxField;
        using M = tvl::FxModule;
        // Marks a choice box that a card lacks. It is negative because addModuleCard() takes every
        // number from 0 up as a field.
        constexpr int none = -1;
        // The outlines are stroked 2 pixels wide on this path, so they end 3 pixels outside the
        // card. repaintOutline() reaches 4 pixels out; a larger growth or a thicker stroke needs
        // wider strips there, or traces stay behind.
        constexpr float outlineGrowth = 2.0f;

        // Fields count from 0 within the effects block, so the block's base is added to get the
        // index among all parameters.
        int paramOf (F field) { return tvl::kFxBase + (int) field; }

        juce::Rectangle<float> outlineOf (juce::Rectangle<int> area)
        {
            const auto a = area.toFloat();
            return { a.getX() - outlineGrowth, a.getY() - outlineGrowth,
                     juce::jmax (0.0f, a.getWidth() + 2.0f * outlineGrowth), juce::jmax (0.0f, a.getHeight() + 2.0f * outlineGrowth) };
        }

        // The box of the six dots paint() draws: the last column starts at 10 and the last row at
        // 4, each dot is 2 wide, hence 12 x 6. A card at x 100 with width 200 has its grip at x
        // 194. Drawing, clip test and repaint share this box, so the dots must stay inside it.
        juce::Rectangle<float> gripOf (juce::Rectangle<int> area)
        {
            const auto c = (float) area.getX() + (float) area.getWidth() / 2.0f;
            return { c - 6.0f, (float) area.getY() + 5.0f, 12.0f, 6.0f };
        }
    }

    FxPage::FxPage (TonvaleProcessor& p, std::vector<Knob*>& knobList)
        : Page (p, knobList),
          rackList (p),
          distOn (rawValue (F::dist_on)),
          distMode (rawValue (F::dist_mode)),
          distDrive (rawValue (F::dist_drive)),
          frcOn (rawValue (F::frc_on)),
          resOn (rawValue (F::res_on))
    {
        rackPanel = panel ("Rack", colours::cyan, 14.0f, {});
        addAndMakeVisible (rackList);
        // Takes a module number or -1. mouseMove() calls this same callback with -1 to end the
        // highlight.
        rackList.onHover = [this] (int module) { setRackHover (module); };

        buildCards();

        syncButton = toggleButton (paramOf (F::dly_sync), "Sync", "Delay time follows the song tempo");
        pingButton = toggleButton (paramOf (F::dly_pingpong), "Ping", "Ping-pong between left and right");

        // Replaces the all-zero order the member starts with, which would send every position to
        // the same card in resized().
        shownOrder = toFxOrder (processor.fxOrder);
        // Read here so that the first paint has real values and the first tick has something to
        // compare with.
        shown = readLiveViews();
    }

    // Drops only pointers: the page base owns the widgets and is destroyed after this body has
    // run.
    FxPage::~FxPage()
    {
        modules.clear();
    }

    // Returns the parameter's live atomic rather than its value, so the lookup by id happens once,
    // in the constructor, and each tick merely loads. It uses the base's apvts, which is ready
    // before the members are initialised.
    std::atomic<float>* FxPage::rawValue (F field) const
    {
        return apvts.getRawParameterValue (paramIdOf (paramOf (field)));
    }

    // Each knob list is in left-to-right order and may hold at most kMaxCardKnobs entries, since
    // resized() indexes the layout's knob array by the list's length. The order of the calls
    // doesn't affect where the cards lie.
    void FxPage::buildCards()
    {
        addModuleCard (M::distortion, colours::magenta, { { F::dist_drive, "Drive" }, { F::dist_tone, "Tone" }, { F::dist_mix, "Mix" } },
                       (int) F::dist_mode, none, false);
        // The one card with two choice boxes.
        addModuleCard (M::fracture, colours::magenta,
                       { { F::frc_chance, "Chance" }, { F::frc_reverse, "Reverse" }, { F::frc_pitch, "Pitch" }, { F::frc_mix, "Mix" } },
                       (int) F::frc_grid, (int) F::frc_repeat, true);
        addModuleCard (M::chorus, colours::cyan, { { F::cho_rate, "Rate" }, { F::cho_depth, "Depth" }, { F::cho_mix, "Mix" } },
                       none, none, false);
        addModuleCard (M::flanger, colours::cyan,
                       { { F::fla_rate, "Rate" }, { F::fla_depth, "Depth" }, { F::fla_feedback, "Feedback" }, { F::fla_mix, "Mix" } },
                       none, none, false);
        addModuleCard (M::phaser, colours::cyan,
                       { { F::pha_rate, "Rate" }, { F::pha_depth, "Depth" }, { F::pha_feedback, "Feedback" }, { F::pha_mix, "Mix" } },
                       none, none, false);
        addModuleCard (M::hyper, colours::cyan,
                       { { F::hyp_detune, "Detune" }, { F::hyp_rate, "Rate" }, { F::hyp_size, "Dimension" }, { F::hyp_mix, "Mix" } },
                       none, none, false);
        addModuleCard (M::freqshift, colours::violet, { { F::fsh_shift, "Shift" }, { F::fsh_feedback, "Feedback" }, { F::fsh_mix, "Mix" } },
                       none, none, false);
        addModuleCard (M::resonator, colours::magenta,
                       { { F::res_decay, "Decay" }, { F::res_bright, "Bright" }, { F::res_spread, "Spread" }, { F::res_mix, "Mix" } },
                       (int) F::res_octave, none, true);
        // The Sync and Ping toggles are not part of the card; the constructor makes them and
        // resized() places them with it.
        addModuleCard (M::delay, colours::violet,
                       { { F::dly_time, "Time" }, { F::dly_feedback, "Feedback" }, { F::dly_tone, "Tone" }, { F::dly_mix, "Mix" } },
                       (int) F::dly_div, none, false);
        addModuleCard (M::reverb, colours::violet,
                       { { F::rev_size, "Size" }, { F::rev_decay, "Decay" }, { F::rev_damp, "Damp" },
                         { F::rev_predelay, "Pre" }, { F::rev_width, "Width" }, { F::rev_mix, "Mix" } },
                       none, none, false);
        addModuleCard (M::eq, colours::lime,
                       { { F::eq_low, "Low" }, { F::eq_mid_freq, "Mid Hz" }, { F::eq_mid, "Mid" }, { F::eq_high, "High" } },
                       none, none, false);
        addModuleCard (M::compressor, colours::lime,
                       { { F::cmp_amount, "Amount" }, { F::cmp_time, "Time" }, { F::cmp_gain, "Gain" }, { F::cmp_mix, "Mix" } },
                       (int) F::cmp_mode, none, false);
    }

    void FxPage::addModuleCard (M module, juce::Colour accent, std::initializer_list<std::pair<F, const char*>> knobs,
                                int comboField, int comboField2, bool experimental)
    {
        Module card;
        card.module = module;
        // Keeps the index, not the area: the area is written by resized() and changes with each
        // reorder.
        card.panelIndex = panel (tvl::fxModuleName (module), accent, 38.0f, experimental ? "Exp" : "");
        // The enable number is relative to the effects block too, so it needs the same shift as
        // the fields.
        card.powerButton = power (tvl::kFxBase + tvl::fxModuleEnable (module));
        // A null pointer records that the box is absent; resized() counts the non-null ones and
        // leaves the others out.
        card.combo1 = comboField >= 0 ? combo (tvl::kFxBase + comboField) : nullptr;
        card.combo2 = comboField2 >= 0 ? combo (tvl::kFxBase + comboField2) : nullptr;

        for (const auto& [field, label] : knobs)
            card.cardKnobs.push_back (knob (paramOf (field), label));

        modules.push_back (std::move (card));
    }

    // Searches by module number. An unknown number yields the first card instead of failing, so -1
    // would silently mean the distortion card; callers that may hold -1 test for it first. At
    // least one card must exist.
    const FxPage::Module& FxPage::cardOf (int module) const noexcept
    {
        for (const auto& card : modules)
            if ((int) card.module == module)
                return card;

        return modules.front();
    }

    // Gives the area stored by the last resized(), so after a change of shownOrder it is stale
    // until resized() has run again.
    juce::Rectangle<int> FxPage::getCardArea (M module) const noexcept
    {
        return panels[(size_t) cardOf ((int) module).panelIndex].area;
    }

    int FxPage::titleStripAt (juce::Point<int> point) const noexcept
    {
        for (const auto& card : modules)
            if (hitsTitleStrip (panels[(size_t) card.panelIndex].area, point))
                return (int) card.module;

        return -1;
    }

    // Tests the whole card, unlike titleStripAt(): a drag must start on a strip but may end
    // anywhere on another card. The gaps between cards and the rack panel give -1.
    int FxPage::cardAt (juce::Point<int> point) const noexcept
    {
        for (const auto& card : modules)
            if (panels[(size_t) card.panelIndex].area.contains (point))
                return (int) card.module;

        return -1;
    }

    // Also called directly after each reorder. Callers then repaint the page, because the panels
    // are painted, not components that move by themselves.
    void FxPage::resized()
    {
        const int width = getWidth(), height = getHeight();
        panels[(size_t) rackPanel].area = { 0, 0, 200, height };
        // The list keeps 8 pixels free at the sides and below (8 + 184 + 8 = 200, 38 + 8 = 46). On
        // a page 30 high the height becomes 0, not -16.
        rackList.setBounds (8, 38, 184, juce::jmax (0, height - 46));

        for (int i = 0; i < tvl::kNumFxModules; ++i)
        {
            // Here i is the position and shownOrder[i] the module placed there. Every module must
            // occur exactly once: one left out would keep its old area and lie over another card.
            const auto& card = cardOf (shownOrder[(size_t) i]);
            const auto area = fxCardArea (i, width, height);
            panels[(size_t) card.panelIndex].area = area;

            const int numCombos = (card.combo1 != nullptr ? 1 : 0) + (card.combo2 != nullptr ? 1 : 0);
            const auto layout = layoutFxCard (card.module, area, (int) card.cardKnobs.size(), numCombos);
            card.powerButton->setBounds (layout.power);

            if (card.combo1 != nullptr)
                card.combo1->setBounds (layout.combo1);
            if (card.combo2 != nullptr)
                card.combo2->setBounds (layout.combo2);

            for (size_t k = 0; k < card.cardKnobs.size(); ++k)
                card.cardKnobs[k]->setBounds (layout.knobs[k]);

            // Only this card's layout has places for the toggles; with another card's empty
            // rectangles they would shrink to nothing.
            if (card.module == M::delay)
            {
                syncButton->setBounds (layout.sync);
                pingButton->setBounds (layout.ping);
            }
        }
    }

    void FxPage::paint (juce::Graphics& g)
    {
        // The base goes first, so that outlines, grips and displays land on top of what it paints.
        Page::paint (g);

        if (rackHover >= 0)
        {
            g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x99));
            g.drawRoundedRectangle (outlineOf (getCardArea ((M) rackHover)), 11.0f, 2.0f);
        }

        // Drawn only where the clip reaches: the timer's and the hover's repaints are small, and
        // a shape outside them still costs its edge table against the clip.
        for (const auto& card : modules)
        {
            const auto area = panels[(size_t) card.panelIndex].area;
            const auto grip = gripOf (area);

            if (g.clipRegionIntersects (grip.getSmallestIntegerContainer()))
            {
                // The grip stays bright during a drag even when the pointer has left the strip, as
                // dragModule holds until the button is released.
                const bool active = (int) card.module == dragModule || (int) card.module == hoverModule;
                g.setColour (active ? colours::cyan.withAlpha ((juce::uint8) 0xE6) : colours::dim.withAlpha ((juce::uint8) 0x73));

                for (const auto dx : { 0.0f, 5.0f, 10.0f })
                    for (const auto dy : { 0.0f, 4.0f })
                        g.fillEllipse (grip.getX() + dx, grip.getY() + dy, 2.0f, 2.0f);
            }

            if ((int) card.module == dragModule)
            {
                g.setColour (colours::cyan);
                g.drawRoundedRectangle (outlineOf (area), 11.0f, 2.0f);
            }
        }

        // The clip is tested against the same region the timer repaints, and the values come from
        // shown rather than the processor, so what is drawn is what the timer compares with next
        // time.
        if (g.clipRegionIntersects (getDisplayRegion (M::distortion)))
            paintDistortionDisplay (g, fxDisplayBox (getCardArea (M::distortion)).toFloat(), shown.distortion);

        if (g.clipRegionIntersects (getDisplayRegion (M::fracture)))
            paintFractureSteps (g, getCardArea (M::fracture), shown.fracture);

        if (g.clipRegionIntersects (getDisplayRegion (M::resonator)))
            paintResonatorNotes (g, fxDisplayBox (getCardArea (M::resonator)).toFloat(), shown.resonator);
    }

    // The fracture steps are measured from the whole card, the other two displays from their inset
    // box. For any other module the region stays empty, and the intersection keeps it so.
    juce::Rectangle<int> FxPage::getDisplayRegion (M module) const noexcept
    {
        const auto area = getCardArea (module);
        juce::Rectangle<int> region;

        if (module == M::distortion)
            region = distortionDisplayRegion (fxDisplayBox (area));
        else if (module == M::fracture)
            region = fractureStepsRegion (area);
        else if (module == M::resonator)
            region = resonatorNotesRegion (fxDisplayBox (area));

        return region.getIntersection (getLocalBounds());
    }

    FxPage::LiveViews FxPage::readLiveViews() const noexcept
    {
        // Relaxed loads are enough: each value is used by itself and guards no other data. If one
        // changes between two loads, the next tick picks it up.
        constexpr auto relaxed = std::memory_order_relaxed;
        const auto& feed = processor.feed();

        return { makeDistortionView (distOn->load (relaxed), distMode->load (relaxed), distDrive->load (relaxed), feed.peakLeft()),
                 makeFractureView (frcOn->load (relaxed), feed.fractureStep(), feed.isFractureRepeating()),
                 makeResonatorView (resOn->load (relaxed), feed.heldNotes()) };
    }

    void FxPage::timerCallback()
    {
        const auto order = toFxOrder (processor.fxOrder);

        // A drag on this page has set shownOrder already, so this catches changes made elsewhere,
        // such as a row drag in the rack list. It comes before the display checks because
        // resized() moves their regions.
        if (order != shownOrder)
        {
            shownOrder = order;
            resized();
            repaint();
        }

        const auto live = readLiveViews();

        if (live.distortion != shown.distortion)
            repaint (getDisplayRegion (M::distortion));

        if (live.fracture != shown.fracture)
            repaint (getDisplayRegion (M::fracture));

        if (live.resonator != shown.resonator)
            repaint (getDisplayRegion (M::resonator));

        // Must follow the three comparisons; stored earlier, it would make them all equal and no
        // display would be repainted. The repaints requested above run later and so paint these
        // new values.
        shown = live;
    }

    // Accepts -1 and then does nothing, so callers can pass the previous and the new module
    // without testing either.
    void FxPage::repaintGrip (int module)
    {
        if (module >= 0)
            repaint (gripOf (getCardArea ((M) module)).getSmallestIntegerContainer().expanded (1));
    }

    void FxPage::repaintOutline (int module)
    {
        if (module < 0)
            return;

        // Four strips along the edges rather than the whole card, so its knobs are not repainted:
        // the outline lies 1 to 3 pixels outside the card and its corners dip 3 pixels inside.
        const auto area = getCardArea ((M) module);
        // Starting 4 pixels out, a strip of 8 reaches 4 pixels in. For a card at x 100 the left
        // strip covers 96 to 104 and the outline's edge 97 to 99.
        const auto outer = area.expanded (4);
        constexpr int strip = 8;
        repaint (outer.withHeight (strip));
        // withTop() and withLeft() move one edge and keep the opposite one, which leaves the last
        // 8 pixels at the bottom and at the right.
        repaint (outer.withTop (outer.getBottom() - strip));
        repaint (outer.withWidth (strip));
        repaint (outer.withLeft (outer.getRight() - strip));
    }

    void FxPage::setRackHover (int module)
    {
        // mouseMove() arrives here with -1 on every move, so without this test each one would go
        // through the repaint calls.
        if (module == rackHover)
            return;

        const auto previous = rackHover;
        rackHover = module;
        repaintOutline (previous);
        repaintOutline (module);
    }

    void FxPage::mouseMove (const juce::MouseEvent& e)
    {
        const auto module = titleStripAt (e.getPosition());

        // Grips and cursor are touched only when the strip under the pointer changes. Going
        // straight from one strip to another repaints both grips.
        if (module != hoverModule)
        {
            const auto previous = hoverModule;
            hoverModule = module;
            repaintGrip (previous);
            repaintGrip (module);
            setMouseCursor (module >= 0 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
        }

        // The mouse is over the page, not the list: the list's highlight goes.
        if (rackList.onHover)
            rackList.onHover (-1);
    }

    // Leaves dragModule alone: JUCE keeps sending drag events to the component that was pressed,
    // even outside it, and mouseUp() ends the drag.
    void FxPage::mouseExit (const juce::MouseEvent&)
    {
        const auto previous = hoverModule;
        hoverModule = -1;
        repaintGrip (previous);
    }

    void FxPage::mouseDown (const juce::MouseEvent& e)
    {
        // A press outside the strips stores -1, which turns the following drag events into no-ops.
        dragModule = titleStripAt (e.getPosition());
        repaintGrip (dragModule);
        repaintOutline (dragModule);
    }

    void FxPage::mouseDrag (const juce::MouseEvent& e)
    {
        if (dragModule < 0)
            return;

        // Over a gap or the rack panel the order stays as the last card crossed left it.
        const auto over = cardAt (e.getPosition());
        if (over < 0)
            return;

        // Finds the position of a module, the reverse of indexing shownOrder. A module missing
        // from the order would give 12, beyond what moveModule() accepts. With the order 3, 5, 7
        // at the start, dragging 3 onto 7 gives source 0 and target 2, and the result begins 5, 7,
        // 3.
        const auto position = [this] (int module) { return (int) (std::find (shownOrder.begin(), shownOrder.end(), module) - shownOrder.begin()); };
        const auto target = position (over);
        const auto source = position (dragModule);

        if (target == source)
            return;

        // The dragged card now lies under the pointer, so moving on within it changes nothing.
        shownOrder = moveModule (shownOrder, source, target);
        processor.setFxOrder (shownOrder.data());
        // Needed before the next drag event, since cardAt() reads the stored areas. With the old
        // ones the pointer would still be over the other card, and each small move would swap the
        // two back and forth.
        resized();
        repaint();
    }

    // Nothing is left to commit, as mouseDrag() has passed each step to the processor. The module
    // is copied first because the repaints need it after dragModule is cleared.
    void FxPage::mouseUp (const juce::MouseEvent&)
    {
        const auto released = dragModule;
        dragModule = -1;
        repaintGrip (released);
        repaintOutline (released);
    }
}
