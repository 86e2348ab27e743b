#pragma once

#include "ui/views/pages/ArpView.h"
#include "ui/views/pages/ChordView.h"
#include "ui/widgets/Page.h"
#include "ui/widgets/ShowingTick.h"

#include <atomic>
#include <vector>

namespace ui
{
    /**
        The page behind the "Arp" tab: the "Arpeggiator" panel with its controls over the step
        view, and the "Chord Memory" panel with its controls over the chord view. The chord panel
        has two faces that follow chord_mode: In Key (key, scale, chord size, white keys) and
        Fixed Shape (chord type); a 125 ms tick (while the page shows) swaps them when the mode
        changes by any route, a control, a preset, the generator or undo, and the page takes the
        mode anew as it is shown, so its first frame never shows a face changed meanwhile.

        The page only builds, places and shows bound controls and paints labels; it writes no
        parameter itself. Message thread.
    */
    class ArpPage : public Page
    {
    public:
        /** Builds every control, bound, and shows the face of the current chord mode. */
        ArpPage (TonvaleProcessor& processor, std::vector<Knob*>& allKnobs);

        /** The panels, then the labels of the face shown. */
        void paint (juce::Graphics&) override;

        /** Places the panels and controls for the page's size (1168 x 520 in the main view). */
        void resized() override;

        /** Swaps the chord panel's face when chord_mode changed since the last one. */
        void timerCallback();

        /** On being shown: the face of the current mode and the step view's trail as they are now. */
        void visibilityChanged() override;

        /** Whether the In Key face is shown (else Fixed Shape). */
        bool isInKeyFaceShown() const noexcept { return inKey; }

        /** The step view. */
        ArpView& getArpView() noexcept { return arpView; }

        /** The chord view. */
        ChordView& getChordView() noexcept { return chordView; }

    private:
        void buildArpPanel();
        void buildChordPanel();
        bool modeIsInKey() const noexcept;
        void showFace();

        ArpView arpView;
        ChordView chordView;
        int arpPanel = 0;
        int chordPanel = 0;
        bool inKey = true;

        juce::ToggleButton* arpPower = nullptr;
        juce::ToggleButton* chordPower = nullptr;
        juce::ComboBox* arpModeBox = nullptr;
        juce::ComboBox* arpRateBox = nullptr;
        juce::ComboBox* chordTypeBox = nullptr;
        juce::ComboBox* chordModeBox = nullptr;
        juce::ComboBox* chordKeyBox = nullptr;
        juce::ComboBox* chordScaleBox = nullptr;
        juce::ComboBox* chordSizeBox = nullptr;
        juce::TextButton* latchButton = nullptr;
        juce::TextButton* whiteKeysButton = nullptr;
        std::vector<Knob*> arpKnobs;
        Knob* spreadKnob = nullptr;

        std::atomic<float>& chordMode;

        ShowingTick tick { *this, 125, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpPage)
    };
}
