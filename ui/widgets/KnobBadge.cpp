/*
 * Paints the tag on a knob's dial and turns a vertical drag on it into edits of one routing's
 * amount. mouseDown copies the last routing and opens a change gesture, mouseDrag writes amounts
 * and mouseUp closes the gesture. The dragging flag ties them together, so a menu click or a press
 * without routings leaves the other two idle. The readout goes through the owner's liveText, which
 * the knob paints in its strip.
 */
#include "ui/widgets/Knob.h"

#include "ui/widgets/Fonts.h"
#include "ui/widgets/FormatValue.h"
#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/ModSourceLook.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamEdit.h"
#include "ui/widgets/PopupClick.h"

namespace ui
{
    namespace
    {
        constexpr float pixelsPerUnit = 120.0f;   // dragging up 120 pixels adds 1 to the amount
    }

    Knob::Badge::Badge (Knob& knob)
        : owner (knob)
    {
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }

    void Knob::Badge::mouseEnter (const juce::MouseEvent&) { repaint(); }
    void Knob::Badge::mouseExit (const juce::MouseEvent&)  { repaint(); }

    void Knob::Badge::mouseDown (const juce::MouseEvent& e)
    {
        if (owner.mods.empty())
            return;

        if (isPopupClick (e.mods))
        {
            owner.showMenu();
            return;
        }

        // A copy, because a rescan during the drag may replace mods, and the gesture has to end on
        // the slot where it began.
        info = owner.mods.back();
        startAmount = info.amount;
        dragging = true;
        parameterAt (owner.apvts, tvl::modSlotParam (info.slot, tvl::ModSlotParam::amt)).beginChangeGesture();
        show (startAmount);
    }

    void Knob::Badge::mouseDrag (const juce::MouseEvent& e)
    {
        if (! dragging)
            return;

        const auto dy = (float) juce::roundToInt (e.position.y - e.mouseDownPosition.y);
        // Measured from the press, not from the previous event. Starting at 0.2, 60 pixels up
        // makes dy -60 and the amount 0.7; 120 pixels up would make 1.2 and is held at 1.
        const auto amount = juce::jlimit (-1.0f, 1.0f, startAmount - dy / pixelsPerUnit);
        auto& parameter = parameterAt (owner.apvts, tvl::modSlotParam (info.slot, tvl::ModSlotParam::amt));
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (amount));
        show (amount);
    }

    void Knob::Badge::mouseUp (const juce::MouseEvent&)
    {
        if (! dragging)
            return;

        dragging = false;
        parameterAt (owner.apvts, tvl::modSlotParam (info.slot, tvl::ModSlotParam::amt)).endChangeGesture();
        // An empty liveText gives the strip back to the value or the caption.
        owner.liveText.clear();
        owner.repaint();
    }

    void Knob::Badge::show (float amount)
    {
        owner.liveText = sourceLabel (info.source) + " " + signedPercent (amount);
        owner.repaint();
    }

    void Knob::Badge::paint (juce::Graphics& g)
    {
        const auto& mods = owner.mods;
        if (mods.empty())
            return;

        const auto& last = mods.back();
        // Two routings show both short names; three show the last one's followed by +2.
        const auto text = mods.size() == 1 ? sourceShort (last.source)
                        : mods.size() == 2 ? sourceShort (mods.front().source) + " " + sourceShort (last.source)
                                           : sourceShort (last.source) + "+" + juce::String ((int) mods.size() - 1);
        const auto colour = familyColour (last.source);
        const auto bounds = getLocalBounds().toFloat();
        const auto corner = bounds.getHeight() / 2.0f;

        g.setColour (colours::bg.withAlpha ((juce::uint8) 0xD9));
        g.fillRoundedRectangle (bounds, corner);
        g.setColour (colour.withAlpha ((juce::uint8) (isMouseOver() || dragging ? 0xFF : 0xB2)));
        g.drawRoundedRectangle (bounds.reduced (0.5f), corner, 0.8f);
        g.setColour (colour);
        g.setFont (mono (8.0f));
        g.drawText (text, bounds, juce::Justification::centred, false);
    }
}
