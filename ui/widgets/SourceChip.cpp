/*
 * Draws a pill for one modulation source and passes its mouse events on: entering and leaving set
 * and clear the hovered source, while dragging and releasing go to the shared drag functions. The
 * chip keeps no drag or hover state of its own; paint asks whether the mouse is over it, which is
 * why entering and leaving also repaint.
 */
#include "ui/widgets/SourceChip.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/ModDragOverlay.h"
#include "ui/widgets/ModDragSource.h"
#include "ui/widgets/ModSourceLook.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    SourceChip::SourceChip (tvl::ModSource sourceId, juce::String caption)
        : id (sourceId),
          text (caption)
    {
        getProperties().set ("label", text);
        setTooltip ("Drag onto any knob to modulate it. Hover to see what it already modulates.");
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    }

    void SourceChip::mouseEnter (const juce::MouseEvent&)
    {
        setHoveredSource (*this, id);
        repaint();
    }

    void SourceChip::mouseExit (const juce::MouseEvent&)
    {
        setHoveredSource (*this, tvl::ModSource::none);
        repaint();
    }

    void SourceChip::mouseDrag (const juce::MouseEvent& e)
    {
        ModDragOverlay::sourceDrag (*this, id, e);
    }

    void SourceChip::mouseUp (const juce::MouseEvent& e)
    {
        dropSourceDrag (*this, e);
    }

    void SourceChip::paint (juce::Graphics& g)
    {
        const auto colour = familyColour (id);
        const auto w = (float) getWidth(), h = (float) getHeight();
        // Inset by 1 so the outline is not clipped at the edges; the clamp keeps a tiny chip from
        // getting a negative size.
        const juce::Rectangle<float> body (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
        const auto corner = body.getHeight() / 2.0f;
        const auto over = isMouseOver() ? 1.0f : 0.0f;

        g.setColour (withAlphaClamped (colour, 0.10f + 0.12f * over));
        g.fillRoundedRectangle (body, corner);
        g.setColour (withAlphaClamped (colour, 0.55f + 0.40f * over));
        g.drawRoundedRectangle (body, corner, 1.0f);

        g.setColour (colour);
        const auto gripTop = (h - 2.0f) / 2.0f - 3.0f;
        // Three grip dots, whose right edge at 7.9 stays clear of the caption area from 11.
        for (const auto dy : { 0.0f, 3.2f, 6.4f })
            g.fillEllipse (7.0f - 0.9f, gripTop + dy - 0.9f, 1.8f, 1.8f);

        // The cast picks the overload that takes alpha as 0 to 255, not as a fraction.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xE6));
        drawSpacedText (g, text, { 11.0f, 1.0f, juce::jmax (0.0f, w - 12.0f), h - 2.0f },
                        juce::Justification::centred, 9.5f, 0.12f, true);
    }
}
