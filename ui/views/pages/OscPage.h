#pragma once

#include "ui/widgets/FilterDisplay.h"
#include "ui/widgets/Page.h"
#include "ui/widgets/WavetableDisplay.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace ui
{
    /**
        The page of a voice's sound sources and filters: oscillators A, B and C side by side
        above, the sub oscillator, the noise source and filters 1 and 2 below, each a panel with
        its power switch. Each oscillator shows its wavetable, each filter its response.

        The page has no timer: the displays run their own and every other control follows its
        parameter through its attachment. Message thread.
    */
    class OscPage : public Page
    {
    public:
        /** Builds every panel and control of processor; the knobs are appended to allKnobs in
            the order oscillators A, B, C (row 1, row 2, warp 1, warp 2), sub, noise, filters. */
        OscPage (TonvaleProcessor& processor, std::vector<Knob*>& allKnobs);
        ~OscPage() override;

        /** Places every panel and control from the page's size. */
        void resized() override;

        /** Asked to open the wavetable editor for oscillator 0, 1 or 2 (an Edit button or a
            double-click on a display); nothing happens while it is empty. */
        std::function<void (int osc)> onEditTable;

    protected:
        /** The controls of one wavetable oscillator; the page base owns every widget but the display. */
        struct OscUi
        {
            int panelIndex = 0;
            juce::ToggleButton* power = nullptr;
            juce::ComboBox* tableCombo = nullptr;
            juce::ComboBox* routeCombo = nullptr;
            juce::ComboBox* warp1Combo = nullptr;
            juce::ComboBox* warp2Combo = nullptr;
            juce::TextButton* editButton = nullptr;
            std::unique_ptr<WavetableDisplay> display;
            std::vector<Knob*> row1, row2;
            Knob* warp1Knob = nullptr;
            Knob* warp2Knob = nullptr;
        };

        /** The controls of one filter; the page base owns every widget but the display. */
        struct FilterUi
        {
            int panelIndex = 0;
            juce::ToggleButton* power = nullptr;
            juce::ComboBox* typeCombo = nullptr;
            std::unique_ptr<FilterDisplay> display;
            std::vector<Knob*> row1, row2;
        };

        std::array<OscUi, 3> oscs;
        int subPanel = 0, noisePanel = 0;
        juce::ToggleButton* subPower = nullptr;
        juce::ToggleButton* noisePower = nullptr;
        juce::ComboBox* subShape = nullptr;
        juce::ComboBox* subRoute = nullptr;
        juce::ComboBox* noiseType = nullptr;
        juce::ComboBox* noiseRoute = nullptr;
        juce::ComboBox* routingCombo = nullptr;
        std::vector<Knob*> subKnobs, noiseKnobs;
        std::array<FilterUi, 2> filters;

    private:
        void buildOsc (int osc);
        void buildSubAndNoise();
        void buildFilter (int filter);
        void editTable (int osc);

        void placeOsc (int osc);
        void placeSubAndNoise();
        void placeFilter (int filter, int x);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscPage)
    };
}
