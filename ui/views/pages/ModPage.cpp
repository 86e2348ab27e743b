/*
 * Builds, places and keeps current the controls for the envelopes, LFOs and macros. The
 * constructor makes the widgets in a fixed order and selects the first LFO last, because selection
 * needs the tabs, the editor and the control pointers to exist. From then on currentLfo decides
 * which LFO the editor shows and the shape buttons write to. Visibility is worked out afresh from
 * it and the sync parameters on selection, on the tick and on showing. Panels are held as indices
 * into the base's list; resized() sets their areas and paint() reads one back.
 */
#include "ui/views/pages/ModPage.h"

#include "engine/ModSource.h"
#include "engine/voice/Lfo.h"
#include "params/ParamBlocks.h"
#include "processor/PluginProcessor.h"
#include "ui/views/pages/LfoShapes.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/LfoPointEdits.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"

namespace ui
{
    namespace
    {
        constexpr float panelIndent = 14.0f;
    }

    ModPage::ModPage (TonvaleProcessor& p, std::vector<Knob*>& allKnobs, juce::Random& shapeRandom)
        : Page (p, allKnobs),
          lfoEditor (p),
          random (shapeRandom)
    {
        // The loops run to the engine's counts, while envs, lfos, lfoTabs and syncValues have
        // fixed sizes of 4, 8, 8 and 8 in the header, so the two must change together.
        for (int e = 0; e < tvl::kNumEnvs; ++e)
            buildEnvelope (e);

        lfoPanel = panel ("LFO", colours::magenta, panelIndent, {});

        for (int n = 0; n < tvl::kNumLfos; ++n)
            buildLfo (n);

        addAndMakeVisible (lfoEditor);
        buildShapeButtons();
        buildMacros();

        select (0);
    }

    void ModPage::buildEnvelope (int e)
    {
        auto& group = envs[(size_t) e];
        group.panelIndex = panel (e == 0 ? juce::String ("Env 1  Amp") : "Env " + juce::String (e + 1), colours::lime, panelIndent, {});

        group.display = std::make_unique<EnvelopeDisplay> (processor, e);
        addAndMakeVisible (*group.display);

        // Captions are matched to parameters by position, so EnvParam must keep this order and
        // have no more than five members.
        const char* captions[] = { "A", "D", "S", "R", "Curve" };
        for (int f = 0; f < tvl::EnvParam::count; ++f)
            group.knobRow.push_back (knob (tvl::envParam (e, f), captions[f]));

        // Relies on the envelope sources being consecutive in ModSource: e = 2 gives env1 + 2 and
        // the caption "Env 3".
        group.chip = std::make_unique<SourceChip> ((int) tvl::ModSource::env1 + e, "Env " + juce::String (e + 1));
        addAndMakeVisible (*group.chip);
    }

    void ModPage::buildLfo (int n)
    {
        auto& tab = lfoTabs[(size_t) n] = std::make_unique<LfoTab> (n);
        tab->onSelect = [this] (int index) { select (index); };
        addAndMakeVisible (*tab);

        auto& group = lfos[(size_t) n];
        group.shapeCombo = combo (tvl::lfoParam (n, tvl::LfoParam::shape));
        group.divisionCombo = combo (tvl::lfoParam (n, tvl::LfoParam::div));
        group.rateKnob = knob (tvl::lfoParam (n, tvl::LfoParam::rate), "Rate");
        group.syncButton = toggleButton (tvl::lfoParam (n, tvl::LfoParam::sync), "Sync", "Lock the rate to the song tempo");
        group.retrigButton = toggleButton (tvl::lfoParam (n, tvl::LfoParam::retrig), "Retrig", "Restart the LFO on every note");
        group.oneShotButton = toggleButton (tvl::lfoParam (n, tvl::LfoParam::oneshot), "1-Shot", "Run once per note and stop: an extra envelope");

        // Keeps a pointer to the parameter's live value, so updateVisibility() needs no lookup by
        // id on each tick. It is dereferenced there without a null check, so the id must exist in
        // apvts.
        syncValues[(size_t) n] = apvts.getRawParameterValue (paramIdOf (tvl::lfoParam (n, tvl::LfoParam::sync)));
    }

    void ModPage::buildShapeButtons()
    {
        // The points are copied into the callback, so the button does not depend on the shape
        // list. The LFO is not captured: applyShape() reads currentLfo at the click.
        for (const auto& shape : lfoshapes::storedShapes())
            shapeButtons.push_back (button (shape.name, [this, points = shape.points] { applyShape (points); },
                                            "Load this shape into the custom editor"));

        // The shape is drawn inside the callback, so each click takes new values from random.
        shapeButtons.push_back (button ("Rand", [this] { applyShape (lfoshapes::randomShape (random)); }, "Random custom shape"));
    }

    void ModPage::buildMacros()
    {
        macroPanel = panel ("Macros", colours::violet, panelIndent, {});

        for (int m = 0; m < tvl::kNumMacros; ++m)
        {
            macroKnobs.push_back (knob (tvl::macroParam (m), "Macro " + juce::String (m + 1)));
            // Macro chips must be the first entries of chips: resized() pairs chips[m] with
            // macroKnobs[m] and puts everything from index kNumMacros on in the lower row.
            addChip ((int) tvl::ModSource::macro1 + m, "M" + juce::String (m + 1));
        }

        addChip ((int) tvl::ModSource::velocity, "Velo");
        addChip ((int) tvl::ModSource::note, "Note");
        addChip ((int) tvl::ModSource::modwheel, "Wheel");
        addChip ((int) tvl::ModSource::aftertouch, "AT");
        addChip ((int) tvl::ModSource::note_random, "Rand");
    }

    void ModPage::addChip (int sourceId, const juce::String& text)
    {
        // Each chip lives behind a unique_ptr, so its address, which the parent keeps as a child
        // pointer, survives the vector growing.
        addAndMakeVisible (*chips.emplace_back (std::make_unique<SourceChip> (sourceId, text)));
    }

    void ModPage::select (int lfo)
    {
        // Set before updateVisibility() runs, since that compares every LFO's index with it.
        currentLfo = lfo;
        lfoEditor.setLfo (lfo);

        for (auto& tab : lfoTabs)
            tab->setSelected (tab->getIndex() == lfo);

        updateVisibility();
    }

    void ModPage::updateVisibility()
    {
        for (int n = 0; n < tvl::kNumLfos; ++n)
        {
            const auto& group = lfos[(size_t) n];
            const bool shown = n == currentLfo;
            // The switch is stored as a float, so 0.5 separates off from on. Relaxed order is
            // enough because no other data is read on the strength of this value.
            const bool synced = syncValues[(size_t) n]->load (std::memory_order_relaxed) > 0.5f;

            group.shapeCombo->setVisible (shown);
            group.syncButton->setVisible (shown);
            group.retrigButton->setVisible (shown);
            group.oneShotButton->setVisible (shown);
            // The shown LFO has exactly one of these two visible, the others neither. With index 3
            // selected and synced, its knob is hidden and its combo shown.
            group.rateKnob->setVisible (shown && ! synced);
            group.divisionCombo->setVisible (shown && synced);
        }
    }

    void ModPage::timerCallback()
    {
        // Cheap to repeat, as JUCE's setVisible() does nothing when the state is unchanged.
        updateVisibility();
    }

    void ModPage::visibilityChanged()
    {
        if (isVisible())
            updateVisibility();
    }

    void ModPage::applyShape (const std::vector<TonvaleProcessor::LfoPoint>& points)
    {
        // The shape goes first: an audio block between the two writes plays the previous points
        // as Custom, never the new points under another shape.
        auto& shape = *apvts.getParameter (paramIdOf (tvl::lfoParam (currentLfo, tvl::LfoParam::shape)));
        shape.beginChangeGesture();
        // The host takes values from 0 to 1, so the index of Custom is converted first. The
        // surrounding gesture marks the change as one finished edit.
        shape.setValueNotifyingHost (shape.convertTo0to1 ((float) tvl::LfoShape::custom));
        shape.endChangeGesture();

        processor.setLfoPoints (currentLfo, lfoedit::withoutNonFinite (points));
        lfoEditor.repaint();
    }

    void ModPage::paint (juce::Graphics& g)
    {
        Page::paint (g);

        // Needs the area set by resized(). With the panel's top at 232 the caption covers 232 +
        // 176 = 408 to 424, ending 8 pixels above the source chips at 432.
        const auto area = panels[(size_t) macroPanel].area.toFloat();
        g.setColour (colours::dim);
        drawSpacedText (g, "Sources  drag onto a knob", { area.getX() + 14.0f, area.getY() + 176.0f, area.getWidth() - 28.0f, 16.0f },
                        juce::Justification::centredLeft, 8.5f, 0.2f, false);
    }

    void ModPage::resized()
    {
        const int W = getWidth(), H = getHeight();

        // Four panels with three gaps of 8. At W = 1180, ew is 1156 / 4 = 289 and the panels start
        // at 0, 297, 594 and 891.
        const int ew = (W - 24) / 4;
        for (int e = 0; e < tvl::kNumEnvs; ++e)
        {
            auto& group = envs[(size_t) e];
            const int x0 = e * (ew + 8);
            panels[(size_t) group.panelIndex].area = { x0, 0, ew, 220 };
            group.chip->setBounds (x0 + ew - 66, 9, 56, 20);
            group.display->setBounds (x0 + 10, 36, ew - 20, 104);

            const int kw = (ew - 12) / 5;
            for (int k = 0; k < (int) group.knobRow.size(); ++k)
                group.knobRow[(size_t) k]->setBounds (x0 + 6 + k * kw, 144, kw, 70);
        }

        panels[(size_t) lfoPanel].area = { 0, 232, 772, H - 232 };
        lfoEditor.setBounds (10, 270, 560, H - 280);

        for (int t = 0; t < tvl::kNumLfos; ++t)
            lfoTabs[(size_t) t]->setBounds (70 + 60 * t, 240, 56, 22);

        // All eight LFOs get the same rectangles, which works because updateVisibility() shows
        // only one set at a time.
        for (auto& group : lfos)
        {
            group.shapeCombo->setBounds (580, 272, 182, 22);
            group.syncButton->setBounds (580, 302, 58, 22);
            group.retrigButton->setBounds (640, 302, 58, 22);
            group.oneShotButton->setBounds (701, 302, 60, 22);
            // Knob and combo overlap on purpose, both centred on x = 671 (636 + 35 and 600 + 71),
            // so the swap happens in place.
            group.rateKnob->setBounds (636, 330, 70, 70);
            group.divisionCombo->setBounds (600, 352, 142, 22);
        }

        for (int i = 0; i < (int) shapeButtons.size(); ++i)
            shapeButtons[(size_t) i]->setBounds (580 + 60 * (i % 3), 416 + 28 * (i / 3), 57, 24);

        panels[(size_t) macroPanel].area = { 780, 232, W - 780, H - 232 };
        // cw centres a 46-pixel chip under its macro knob. At W = 1180, mw is 95, cw is 24 and sw
        // is 76, so the first knob spans 790 to 885 and its chip 814 to 860.
        const int mw = (W - 800) / 4, cw = (mw - 46) / 2, sw = (W - 800) / 5;
        for (int m = 0; m < (int) macroKnobs.size(); ++m)
        {
            macroKnobs[(size_t) m]->setBounds (790 + m * mw, 272, mw, 80);
            chips[(size_t) m]->setBounds (790 + m * mw + cw, 360, 46, 20);
        }

        // k counts from the first chip after the macros, hence the offset in both the test and the
        // index.
        for (int k = 0; k + tvl::kNumMacros < (int) chips.size(); ++k)
            chips[(size_t) (k + tvl::kNumMacros)]->setBounds (792 + k * sw, 432, sw - 4, 20);
    }
}
