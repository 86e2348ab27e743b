/*
 * Turns mouse events on a tab into a selection or a modulation drag, and paints the tab. Enter and
 * exit publish the hover source, drag steps go to ModDragOverlay, and a release reports a click
 * before it ends a drag in progress. The overlay holds the drag's state.
 */
#include "ui/widgets/LfoTabs.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/ModDragOverlay.h"
#include "ui/widgets/ModDragSource.h"
#include "ui/widgets/ModIds.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        // Whole pixels: 3 is still a click and 4 is where ModDragOverlay starts a drag, so the two
        // limits have to move together.
        constexpr int clickSlack = 3;
    }

    LfoTab::LfoTab (int lfoIndex)
        : index (lfoIndex)
    {
        setTooltip ("Click to edit. Drag onto any knob to modulate it.");
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    }

    void LfoTab::setSelected (bool isSelected)
    {
        if (selected == isSelected)
            return;

        selected = isSelected;
        repaint();
    }

    void LfoTab::mouseEnter (const juce::MouseEvent&)
    {
        setHoveredSource (*this, sourceAfter (tvl::ModSource::lfo1, index));
        repaint();
    }

    void LfoTab::mouseExit (const juce::MouseEvent&)
    {
        setHoveredSource (*this, tvl::ModSource::none);
        repaint();
    }

    void LfoTab::mouseDrag (const juce::MouseEvent& e)
    {
        ModDragOverlay::sourceDrag (*this, sourceAfter (tvl::ModSource::lfo1, index), e);
    }

    void LfoTab::mouseUp (const juce::MouseEvent& e)
    {
        if (e.getDistanceFromDragStart() <= clickSlack && onSelect != nullptr)
            onSelect (index);

        // Needed after a click as well: a drag that went out and came back within the slack is
        // still in progress.
        dropSourceDrag (*this, e);
    }

    void LfoTab::paint (juce::Graphics& g)
    {
        // jmax keeps the inset body from getting a negative size when the tab is under 2 pixels
        // wide or high.
        const juce::Rectangle<float> body (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0));
        const auto fillAlpha = selected ? 0x4C : isMouseOver() ? 0x24 : 0x0F;

        g.setColour (colours::magenta.withAlpha ((juce::uint8) fillAlpha));
        g.fillRoundedRectangle (body, 5.0f);
        g.setColour (selected ? colours::magenta : colours::magenta.withAlpha ((juce::uint8) 0x80));
        g.drawRoundedRectangle (body, 5.0f, 1.0f);

        g.setColour (selected ? juce::Colours::white : colours::text);
        drawSpacedText (g, "LFO " + juce::String (index + 1), body, juce::Justification::centred, 9.5f, 0.15f, true);
    }
}
