#pragma once

#include "ui/widgets/CachedLayer.h"
#include "ui/widgets/Knob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

class TonvaleProcessor;

namespace ui
{
    /**
        The base of the parameter pages: titled glass panels that the page places and the base
        paints, and six helpers that create a control, bind it to a parameter by its identifier,
        keep it and show it. Attachments go before the widgets they are bound to. Message thread.
    */
    class Page : public juce::Component
    {
    public:
        /** One titled panel; the derived page sets its area in resized. */
        struct Panel
        {
            juce::Rectangle<int> area;
            juce::String title;     ///< drawn in spaced capitals
            juce::String tag;       ///< drawn in a pill after the title; empty for none
            juce::Colour accent;
            float indent;           ///< panel edge to title: 38 beside a corner power switch, else 14

            bool operator== (const Panel&) const = default;
        };

        /** A page of processor whose knobs are also listed in allKnobs (owned by the main view). */
        Page (TonvaleProcessor& processor, std::vector<Knob*>& allKnobs);
        ~Page() override;

        /** Draws the panels in creation order, from a cache kept while they, the size and the
            pixel scale stay the same. */
        void paint (juce::Graphics&) override;

    protected:
        /** Adds a panel with an empty area; returns its index, 0 for the first. */
        int panel (const juce::String& title, juce::Colour accent, float indent, const juce::String& tag);

        /** A power switch bound to the Bool parameter paramIndex. */
        juce::ToggleButton* power (int paramIndex);

        /** A combo box with one item per choice of paramIndex (id = choice + 1), then bound. */
        juce::ComboBox* combo (int paramIndex);

        /** A text button that toggles the Bool parameter paramIndex. */
        juce::TextButton* toggleButton (int paramIndex, const juce::String& text, const juce::String& tooltip);

        /** A knob of paramIndex, also appended to allKnobs; an empty label shows the display name. */
        Knob* knob (int paramIndex, const juce::String& label);

        /** A text button bound to no parameter that runs onClick. */
        juce::TextButton* button (const juce::String& text, std::function<void()> onClick, const juce::String& tooltip);

        TonvaleProcessor& processor;
        juce::AudioProcessorValueTreeState& apvts;
        /** The panels in creation order, addressed by the index panel returned. */
        std::vector<Panel> panels;

    private:
        void drawPanels (juce::Graphics&) const;

        std::vector<Knob*>& allKnobs;
        std::vector<std::unique_ptr<Knob>> knobs;
        std::vector<std::unique_ptr<juce::ToggleButton>> powerButtons;
        std::vector<std::unique_ptr<juce::TextButton>> textButtons;
        std::vector<std::unique_ptr<juce::ComboBox>> combos;
        std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
        std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;

        CachedLayer panelLayer;
        std::vector<Panel> cachedPanels;   // what the layer shows

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
    };
}
