/*
 * Builds the controls of a parameter page and paints the titled panels behind them. Each helper
 * that creates a control keeps it in a vector owned by the page, makes it visible and returns a
 * plain pointer for the derived page to place. Those given a parameter index also bind the control
 * to the tree, by the identifier looked up from that index. Painting compares the panels with the
 * copy last drawn, so a derived page can change them directly and the next repaint picks the
 * change up.
 */
#include "ui/widgets/Page.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"

#include <cmath>

namespace ui
{
    namespace
    {
        // The index is not checked here, so it must be a valid position in the parameter table.
        const tvl::ParamSpec& specOf (int paramIndex) { return tvl::paramSpecs()[(size_t) paramIndex]; }
    }

    // The knob list is kept by reference and appended to by knob, so it must outlive the page.
    Page::Page (TonvaleProcessor& p, std::vector<Knob*>& knobList)
        : processor (p),
          apvts (p.apvts),
          allKnobs (knobList)
    {
    }

    // Members are destroyed in reverse order of declaration, so the attachment vectors must stay
    // declared after the widget vectors: each attachment then detaches from a widget that still
    // exists.
    Page::~Page() = default;

    int Page::panel (const juce::String& title, juce::Colour accent, float indent, const juce::String& tag)
    {
        panels.push_back ({ {}, title, tag, accent, indent });
        return (int) panels.size() - 1;
    }

    juce::ToggleButton* Page::power (int paramIndex)
    {
        // The vector may move its unique_ptrs as it grows, but the button stays at its own heap
        // address, so the returned pointer and the attachment's reference remain valid.
        auto* button = powerButtons.emplace_back (std::make_unique<juce::ToggleButton>()).get();
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, paramIdOf (paramIndex), *button));
        addAndMakeVisible (button);
        return button;
    }

    juce::ComboBox* Page::combo (int paramIndex)
    {
        auto* box = combos.emplace_back (std::make_unique<juce::ComboBox>()).get();

        // Items before the attachment, one per choice with id = index + 1: the attachment maps
        // choices to items by position.
        const auto& choices = specOf (paramIndex).choices;
        // Ids start at 1 because a combo box reserves 0 for no selection: three choices get 1, 2
        // and 3.
        for (size_t i = 0; i < choices.size(); ++i)
            box->addItem (juce::String::fromUTF8 (choices[i].label.c_str()), (int) i + 1);

        comboAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, paramIdOf (paramIndex), *box));
        addAndMakeVisible (box);
        return box;
    }

    juce::TextButton* Page::toggleButton (int paramIndex, const juce::String& text, const juce::String& tooltip)
    {
        // A TextButton does not toggle by default; without this setting a click would leave the
        // state, and so the bound parameter, unchanged.
        auto* button = textButtons.emplace_back (std::make_unique<juce::TextButton> (text)).get();
        button->setClickingTogglesState (true);
        button->setTooltip (tooltip);
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, paramIdOf (paramIndex), *button));
        addAndMakeVisible (button);
        return button;
    }

    Knob* Page::knob (int paramIndex, const juce::String& label)
    {
        auto* made = knobs.emplace_back (std::make_unique<Knob> (apvts, paramIndex, label)).get();
        addAndMakeVisible (made);
        allKnobs.push_back (made);
        return made;
    }

    juce::TextButton* Page::button (const juce::String& text, std::function<void()> onClick, const juce::String& tooltip)
    {
        // Shares its storage with the toggling buttons but gets no attachment.
        auto* made = textButtons.emplace_back (std::make_unique<juce::TextButton> (text)).get();
        made->onClick = std::move (onClick);
        made->setTooltip (tooltip);
        addAndMakeVisible (made);
        return made;
    }

    void Page::paint (juce::Graphics& g)
    {
        // Every repaint of a live display or knob on the page repaints the panels behind it (the
        // page is translucent): they are drawn once per layout and pixel scale into an image,
        // and each repaint copies the part it needs.
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto width = (float) getWidth(), height = (float) getHeight();

        if (! panelLayer.isMadeFor (width, height, scale) || cachedPanels != panels)
        {
            cachedPanels = panels;
            panelLayer.draw (width, height, scale, juce::Image::ARGB, [this] (juce::Graphics& cache) { drawPanels (cache); });
        }

        panelLayer.blend (g);
    }

    void Page::drawPanels (juce::Graphics& g) const
    {
        for (const auto& p : panels)
        {
            const auto area = p.area.toFloat();
            glassPanel (g, area, p.accent);

            g.setColour (colours::text);
            drawSpacedText (g, p.title, { area.getX() + p.indent, area.getY() + 8.0f, 220.0f, 22.0f },
                            juce::Justification::centredLeft, 12.0f, 0.3f, true);

            // The pill's place depends on the title's length: six characters at indent 14 put it
            // 14 + 66 + 14 = 94 pixels from the panel's left edge.
            if (p.tag.isEmpty())
                continue;

            // Placed at 11 pixels per title character rather than measured: fonts differ by system.
            const auto pill = juce::Rectangle<float> (area.getX() + p.indent + 11.0f * (float) p.title.length() + 14.0f,
                                                      area.getY() + 12.0f, 34.0f, 15.0f);
            // 0x2E is 46 of 255, about 18 percent, so the panel shows through the pill while the
            // tag on it keeps full strength.
            g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x2E));
            g.fillRoundedRectangle (pill, 7.0f);
            g.setColour (colours::magenta);
            drawSpacedText (g, p.tag, pill, juce::Justification::centred, 7.5f, 0.2f, true);
        }
    }
}
