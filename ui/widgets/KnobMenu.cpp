/*
 * Builds the knob's menu, shows it and carries out the choice. buildMenu lists the routings found
 * by the last rescan, and each item's number tells handleMenuResult what to do. The amount sliders
 * work apart from that path: each is attached to its parameter and writes while the menu is still
 * open. After any result the routings are scanned again, so the knob shows what the choice left.
 */
#include "ui/widgets/Knob.h"

#include "params/ParamBlocks.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/FormatValue.h"
#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/ModSlots.h"
#include "ui/widgets/ModSourceLook.h"
#include "ui/widgets/ParamEdit.h"

namespace ui
{
    namespace
    {
        enum MenuItem
        {
            // Numbers start at 1 because a dismissed menu reports 0.
            resetItem = 1,
            removeAllItem = 2,
            dragHintItem = 3,
            matrixFullItem = 4,
            amountRowItem = -1,
            // Kept last and well above the others, since the slot number is added: slot 5 gives
            // 105.
            removeSlotItem = 100   // + slot
        };

        bool matrixIsFull (juce::AudioProcessorValueTreeState& apvts)
        {
            // A slot counts as free when it has no source, even if a destination is still set in
            // it.
            for (int k = 0; k < tvl::kNumModSlots; ++k)
                if (! readModSlot (apvts, k).hasSource())
                    return false;
            return true;
        }

        const juce::String matrixFullText { "All 32 modulation slots are in use: remove a routing to add another" };
    }

    /** A menu row: the source's name, a slider bound to the routing's amount, the amount in
        percent. Clicks and drags in it keep the menu open. */
    class Knob::AmountItem : public juce::PopupMenu::CustomComponent
    {
    public:
        AmountItem (juce::AudioProcessorValueTreeState& apvts, const ModSlotInfo& routing)
            : juce::PopupMenu::CustomComponent (false),
              info (routing)
        {
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            slider.getProperties().set ("bipolar", true);
            slider.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
            // The percentage is painted by the row, not the slider, so the row has to repaint with
            // each change.
            slider.onValueChange = [this] { repaint(); };
            addAndMakeVisible (slider);

            const auto id = parameterAt (apvts, tvl::modSlotParam (info.slot, tvl::ModSlotParam::amt)).getParameterID();
            // Declared after slider, so it is destroyed first and detaches from a live slider.
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, id, slider);
        }

        void getIdealSize (int& idealWidth, int& idealHeight) override
        {
            idealWidth = 260;
            idealHeight = 28;
        }

        void resized() override
        {
            // The name ends at 76 and the percentage takes the last 42 pixels. At the ideal width
            // of 260 the slider is 136 wide, from 80 to 216, and the figure starts at 218.
            slider.setBounds (80, 4, juce::jmax (0, getWidth() - 124), juce::jmax (0, getHeight() - 8));
        }

        void paint (juce::Graphics& g) override
        {
            const auto w = getWidth(), h = getHeight();
            g.setColour (familyColour (info.source));
            g.setFont (font (12.0f, true));
            g.drawText (sourceLabel (info.source), juce::Rectangle<int> (10, 0, 66, h), juce::Justification::centredLeft, true);

            const auto valueWidth = juce::jmin (w, 42);
            g.setFont (mono (10.0f));
            g.drawText (signedPercent (slider.getValue()), juce::Rectangle<int> (w - valueWidth, 0, valueWidth, h),
                        juce::Justification::centred, true);
        }

    private:
        // A copy, since the row can outlast the contents of mods it was made from.
        ModSlotInfo info;
        juce::Slider slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    juce::PopupMenu Knob::buildMenu()
    {
        juce::PopupMenu menu;
        menu.addSectionHeader (juce::String::fromUTF8 (spec.name.c_str()));
        menu.addItem (resetItem, "Reset to default");

        // The slots are read only for a parameter that can be modulated.
        const bool full = spec.modulatable && matrixIsFull (apvts);

        if (mods.empty())
        {
            // The drag hint invites a routing only while a slot can take one.
            if (full)
                menu.addItem (matrixFullItem, matrixFullText, false);
            else if (spec.modulatable)
                menu.addItem (dragHintItem, "Drag an LFO, envelope or macro onto this knob to modulate it", false);
            return menu;
        }

        menu.addSeparator();
        menu.addSectionHeader ("Modulation (drag the sliders)");
        for (const auto& mod : mods)
            menu.addCustomItem (amountRowItem, std::make_unique<AmountItem> (apvts, mod), nullptr, {});

        menu.addSeparator();
        // Carries the slot number, not the position in the list, so the result needs no look-up in
        // mods.
        for (const auto& mod : mods)
            menu.addItem (removeSlotItem + mod.slot, "Remove " + sourceLabel (mod.source));
        // With one routing its own remove item does the same.
        if (mods.size() >= 2)
            menu.addItem (removeAllItem, "Remove all modulation");

        if (full)
            menu.addItem (matrixFullItem, matrixFullText, false);
        return menu;
    }

    void Knob::showMenu()
    {
        auto menu = buildMenu();
        // A popup menu is not a child of the knob and would not pick up its look by itself.
        menu.setLookAndFeel (&getLookAndFeel());
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                            [safe = juce::Component::SafePointer<Knob> (this)] (int itemId)
                            {
                                if (safe != nullptr)
                                    safe->handleMenuResult (itemId);
                            });
    }

    void Knob::handleMenuResult (int itemId)
    {
        // A dismissal (0) matches no branch and goes straight to the rescan.
        if (itemId == resetItem)
        {
            asOneUndoStep (apvts, [this] { writePlain (parameterAt (apvts, paramIndex), spec.defaultValue); });
        }
        else if (itemId == removeAllItem && destination != DestinationPosition::none)
        {
            // By destination alone, so a slot left with a destination and no source goes too.
            asOneUndoStep (apvts, [this]
            {
                for (int k = 0; k < tvl::kNumModSlots; ++k)
                    if (readModSlot (apvts, k).getDestination() == destination)
                        clearSlot (apvts, k);
            });
        }
        else if (itemId >= removeSlotItem && itemId < removeSlotItem + tvl::kNumModSlots)
        {
            // Item 105 clears slot 5.
            asOneUndoStep (apvts, [this, itemId] { clearSlot (apvts, itemId - removeSlotItem); });
        }

        // Updates badge, tooltips and arc at once, without waiting for a tick. The old depth is
        // handed back in, and drops to 0 if no routing is left; the highlight goes out until a
        // later refresh sets it.
        refreshModulation (liveDepth, tvl::ModSource::none);
    }
}
