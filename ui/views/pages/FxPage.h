#pragma once

#include "ui/views/pages/DistortionDisplay.h"
#include "ui/views/pages/FractureSteps.h"
#include "ui/views/pages/FxReorder.h"
#include "ui/views/pages/RackList.h"
#include "ui/views/pages/ResonatorNotes.h"
#include "ui/widgets/Page.h"
#include "ui/widgets/ShowingTick.h"

#include <atomic>
#include <vector>

namespace ui
{
    /**
        The effects page: the twelve modules as cards in a grid of three columns, laid out in
        processing order, beside the "Rack" panel with the rack list. Dragging a card's title
        strip onto another card moves the module there at once, as a rack row drag does; either
        rewrites the processor's order whole and records no undo step.

        The distortion, fracture and resonator cards show what their module does; the 33 ms
        tick (while the page shows) repaints a display only when what it shows has changed, and only its own region.
        Message thread.
    */
    class FxPage : public Page
    {
    public:
        /** One effect card; its widgets are owned by the page base. */
        struct Module
        {
            tvl::FxModule module;
            int panelIndex = 0;
            juce::ToggleButton* powerButton = nullptr;
            juce::ComboBox* combo1 = nullptr;   ///< null for none
            juce::ComboBox* combo2 = nullptr;   ///< null for none
            std::vector<Knob*> cardKnobs;       ///< left to right
        };

        /** Builds the cards, the rack list and the delay's toggles; appends the knobs to allKnobs. */
        FxPage (TonvaleProcessor& processor, std::vector<Knob*>& allKnobs);
        ~FxPage() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** Lays the cards out again when the processor's order changed, and repaints the live
            displays whose values changed. */
        void timerCallback();

        /** The twelve cards in module order. */
        const std::vector<Module>& getModules() const noexcept { return modules; }

        /** The card area of module, in page coordinates. */
        juce::Rectangle<int> getCardArea (tvl::FxModule module) const noexcept;

        /** The region the timer repaints for the live display of module (distortion, fracture or
            resonator), clipped to the page; empty for the other modules. */
        juce::Rectangle<int> getDisplayRegion (tvl::FxModule module) const noexcept;

        /** The rack list. */
        RackList& getRackList() noexcept { return rackList; }

    private:
        /** What the three live displays show. */
        struct LiveViews
        {
            DistortionView distortion;
            FractureView fracture;
            ResonatorView resonator;
        };

        void addModuleCard (tvl::FxModule module, juce::Colour accent,
                            std::initializer_list<std::pair<tvl::FxField, const char*>> knobs,
                            int comboField, int comboField2, bool experimental);
        void buildCards();
        const Module& cardOf (int module) const noexcept;
        int titleStripAt (juce::Point<int> point) const noexcept;
        int cardAt (juce::Point<int> point) const noexcept;
        void setRackHover (int module);
        void repaintGrip (int module);
        void repaintOutline (int module);
        LiveViews readLiveViews() const noexcept;
        std::atomic<float>* rawValue (tvl::FxField field) const;

        RackList rackList;
        std::vector<Module> modules;
        int rackPanel = 0;
        int rackHover = -1;
        int dragModule = -1;
        int hoverModule = -1;
        FxOrder shownOrder {};
        juce::TextButton* syncButton = nullptr;
        juce::TextButton* pingButton = nullptr;

        // The values the live displays read, looked up once.
        std::atomic<float>* distOn;
        std::atomic<float>* distMode;
        std::atomic<float>* distDrive;
        std::atomic<float>* frcOn;
        std::atomic<float>* resOn;
        LiveViews shown;   // what the displays show now; painted from, refreshed by the timer

        ShowingTick tick { *this, 33, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPage)
    };
}
