#pragma once

#include "ui/widgets/EnvelopeDisplay.h"
#include "ui/widgets/LfoEditor.h"
#include "ui/widgets/LfoTabs.h"
#include "ui/widgets/Page.h"
#include "ui/widgets/SourceChip.h"
#include "ui/widgets/ShowingTick.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace ui
{
    /**
        The page of everything that makes modulation: four envelopes with their displays and
        knobs, eight LFOs shown one at a time through their tabs with one shape editor and six
        shape buttons, and the four macros, with a source chip for every envelope, macro and note
        source. Its 100 ms tick (while the page shows) swaps the shown LFO's rate knob and
        division combo as its sync changes (button, preset or undo), and the page does the same
        as it is shown, so its first frame never shows a control changed meanwhile. Message
        thread.
    */
    class ModPage : public Page
    {
    public:
        /** One envelope's controls. */
        struct EnvUi
        {
            int panelIndex = 0;
            std::unique_ptr<EnvelopeDisplay> display;
            std::vector<Knob*> knobRow;   ///< attack, decay, sustain, release, curve
            std::unique_ptr<SourceChip> chip;
        };

        /** One LFO's controls, owned by the page base. */
        struct LfoUi
        {
            juce::ComboBox* shapeCombo = nullptr;
            juce::ComboBox* divisionCombo = nullptr;
            Knob* rateKnob = nullptr;
            juce::TextButton* syncButton = nullptr;
            juce::TextButton* retrigButton = nullptr;
            juce::TextButton* oneShotButton = nullptr;
        };

        /** Builds the page on processor, listing its knobs in allKnobs; the "Rand" shape button
            draws from shapeRandom, which must outlive the page. Shows LFO 1. */
        ModPage (TonvaleProcessor& processor, std::vector<Knob*>& allKnobs,
                 juce::Random& shapeRandom = juce::Random::getSystemRandom());

        /** Shows LFO lfo (0..7) in the editor and its controls, and marks its tab. */
        void select (int lfo);

        /** Shows the controls of the current LFO only: its rate knob, or its division combo
            while it is synced. */
        void updateVisibility();

        /** Makes points the current LFO's shape and sets its shape to Custom (first); points with
            a non-finite coordinate are left out. */
        void applyShape (const std::vector<TonvaleProcessor::LfoPoint>& points);

        void paint (juce::Graphics&) override;
        void resized() override;
        void timerCallback();

        /** On being shown: the controls of the current LFO as its sync is now. */
        void visibilityChanged() override;

        /** The LFO shown, 0..7. */
        int getCurrentLfo() const noexcept { return currentLfo; }
        /** Envelope e's controls (0..3). */
        const EnvUi& getEnv (int e) const { return envs[(size_t) e]; }
        /** LFO n's controls (0..7). */
        const LfoUi& getLfo (int n) const { return lfos[(size_t) n]; }
        /** LFO n's tab (0..7). */
        LfoTab& getLfoTab (int n) const { return *lfoTabs[(size_t) n]; }
        /** The shape editor. */
        LfoEditor& getLfoEditor() noexcept { return lfoEditor; }
        /** "Ramp", "Decay", "Tri", "Pump", "Steps", "Rand". */
        const std::vector<juce::TextButton*>& getShapeButtons() const noexcept { return shapeButtons; }
        /** The knobs of macros 1 to 4; the main view captions them with the preset's macro names. */
        const std::vector<Knob*>& getMacroKnobs() const noexcept { return macroKnobs; }
        /** The chips "M1" to "M4", then "Velo", "Note", "Wheel", "AT", "Rand". */
        const std::vector<std::unique_ptr<SourceChip>>& getChips() const noexcept { return chips; }

    private:
        void buildEnvelope (int e);
        void buildLfo (int n);
        void buildShapeButtons();
        void buildMacros();
        void addChip (int sourceId, const juce::String& text);

        std::array<EnvUi, 4> envs;
        std::array<LfoUi, 8> lfos;
        std::array<std::unique_ptr<LfoTab>, 8> lfoTabs;
        LfoEditor lfoEditor;
        std::vector<juce::TextButton*> shapeButtons;
        int lfoPanel = 0;
        int macroPanel = 0;
        int currentLfo = 0;
        std::vector<Knob*> macroKnobs;
        std::vector<std::unique_ptr<SourceChip>> chips;
        juce::Random& random;
        std::array<std::atomic<float>*, 8> syncValues {};

        ShowingTick tick { *this, 100, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModPage)
    };
}
