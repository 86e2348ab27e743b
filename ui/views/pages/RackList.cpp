/*
 * Draws the effect chain as a column of rows and lets the mouse reorder it. The processor's
 * fxOrder is the single source for what each row shows: a drag writes a new order there as soon as
 * the pointer reaches another row, and painting reads it back. Rows and modules are different
 * numbers, fxOrder[row] giving the module, while the on switches are indexed by module. The timer
 * callback compares order and switches with what it last saw and repaints on a difference.
 */
#include "ui/views/pages/RackList.h"

#include "processor/PluginProcessor.h"
#include "ui/views/pages/RackRows.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"

namespace ui
{
    RackList::RackList (TonvaleProcessor& p)
        : processor (p)
    {
        // Indexed by module number, not by row, so reordering leaves this table valid. The
        // pointers are read without a null check in isOn(), so every id must exist in apvts.
        for (int m = 0; m < tvl::kNumFxModules; ++m)
            onSwitches[(size_t) m] = processor.apvts.getRawParameterValue (paramIdOf (tvl::kFxBase + tvl::fxModuleEnable ((tvl::FxModule) m)));

        setTooltip ("Signal flow, top to bottom. Drag to reorder.");
    }

    RackList::~RackList()
    {
        // Emptied while the members are still alive, so whatever the callback captured is released
        // before they are destroyed.
        onHover = nullptr;
    }

    bool RackList::isOn (int module) const noexcept
    {
        return onSwitches[(size_t) module]->load (std::memory_order_relaxed) > 0.5f;
    }

    void RackList::mouseMove (const juce::MouseEvent& e)
    {
        const auto row = rackRowAt (e.y, getHeight());
        // Movement inside one row ends here, so repaints and callbacks come only when the pointer
        // crosses into another row or off the rows.
        if (row == hoverRow)
            return;

        hoverRow = row;
        repaint();

        // Reports the module, not the row; -1 means none.
        if (onHover)
            onHover (row >= 0 ? processor.fxOrder[row] : -1);
    }

    void RackList::mouseExit (const juce::MouseEvent&)
    {
        hoverRow = -1;
        repaint();

        if (onHover)
            onHover (-1);
    }

    void RackList::mouseDown (const juce::MouseEvent& e)
    {
        // A negative row means that no row was hit, and mouseDrag() then ignores the whole
        // gesture.
        dragRow = rackRowAt (e.y, getHeight());
        dragY = e.position.y;
        repaint();
    }

    void RackList::mouseDrag (const juce::MouseEvent& e)
    {
        if (dragRow < 0)
            return;

        dragY = e.position.y;
        const auto target = rackDragTarget (e.y, getHeight());

        if (target != dragRow)
        {
            // The move is made on a copy and handed over as a complete order. Dragging from row 2
            // to row 4 sets dragRow to 4, so further events over row 4 change nothing.
            const auto order = moveModule (toFxOrder (processor.fxOrder), dragRow, target);
            processor.setFxOrder (order.data());
            dragRow = target;   // the dragged module stays the dragged row
        }

        // Needed even when the order is unchanged, as the dragged row follows dragY.
        repaint();
    }

    void RackList::mouseUp (const juce::MouseEvent&)
    {
        // Only ends the drag; the order was already stored on the way.
        dragRow = -1;
        repaint();
    }

    void RackList::timerCallback()
    {
        bool changed = false;

        for (int i = 0; i < tvl::kNumFxModules; ++i)
        {
            // Here i is a row for the order but a module number for the switch. Both run over the
            // full range, so a change in either is noticed.
            const auto module = processor.fxOrder[i];
            const auto on = isOn (i);
            changed = changed || seenOrder[(size_t) i] != module || seenOn[(size_t) i] != on;
            // Stored on every pass, even once a change is found, so the next call compares with
            // the complete current state.
            seenOrder[(size_t) i] = module;
            seenOn[(size_t) i] = on;
        }

        if (changed)
            repaint();
    }

    void RackList::paint (juce::Graphics& g)
    {
        const auto rowH = rackRowHeight (getHeight());
        // Leaves 4 pixels between rows. The dragged row is centred on the pointer: a body 26 high
        // with dragY = 100 starts at 87.
        const auto rowBodyH = (float) (rowH - 4);

        // In list order, so the row after the dragged one covers it where they overlap.
        for (int r = 0; r < kNumRackRows; ++r)
            paintRow (g, r, r == dragRow ? dragY - rowBodyH / 2.0f : (float) (r * rowH), rowBodyH);
    }

    void RackList::paintRow (juce::Graphics& g, int row, float y, float rowBodyH) const
    {
        const auto width = (float) getWidth();
        const auto module = processor.fxOrder[row];
        const auto on = isOn (module);
        const juce::Rectangle<float> body { 0.0f, y, width, rowBodyH };

        // Dragging takes precedence over hovering when both apply to the row.
        const auto bodyAlpha = row == dragRow ? 0x1F : row == hoverRow ? 0x0F : 0x06;
        // The cast picks the overload that takes alpha from 0 to 255; a float would be read as 0
        // to 1.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) bodyAlpha));
        g.fillRoundedRectangle (body, 5.0f);

        if (row == dragRow)
        {
            g.setColour (colours::cyan);
            g.drawRoundedRectangle (body, 5.0f, 1.2f);
        }

        g.setColour (colours::dim);
        g.setFont (mono (10.0f));
        g.drawText (juce::String (row + 1).paddedLeft ('0', 2), juce::Rectangle<float> (0.0f, y, 26.0f, rowBodyH),
                    juce::Justification::centred, false);

        const juce::Point<float> light { 34.0f, y + rowBodyH / 2.0f };
        if (on)
        {
            // A radial gradient whose radius of 10 matches the 20-pixel circle, so the glow
            // reaches zero at its edge.
            g.setGradientFill (juce::ColourGradient (colours::cyan.withAlpha ((juce::uint8) 0x8C), light,
                                                     colours::cyan.withAlpha ((juce::uint8) 0), light.translated (10.0f, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (20.0f, 20.0f).withCentre (light));
            g.setColour (colours::cyan);
            g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (light));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
            g.fillEllipse (juce::Rectangle<float> (2.5f, 2.5f).withCentre (light));
        }
        else
        {
            g.setColour (colours::dim.withAlpha ((juce::uint8) 0x80));
            g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (light));
        }

        g.setColour (on ? colours::text : colours::dim);
        // The jmax keeps the text width from going negative when the list is narrower than 46
        // pixels.
        drawSpacedText (g, tvl::fxModuleName ((tvl::FxModule) module),
                        { 46.0f, y, juce::jmax (0.0f, width - 46.0f), rowBodyH },
                        juce::Justification::centredLeft, 10.0f, 0.15f, on);

        g.setColour (colours::dim.withAlpha ((juce::uint8) 0x99));
        // The three bars span 7 + 1.2 = 8.2 pixels, so starting 4 above the middle centres the
        // grip to within a fraction of a pixel.
        const auto gripTop = y + rowBodyH / 2.0f - 4.0f;
        for (const auto offset : { 0.0f, 3.5f, 7.0f })
            g.fillRect (juce::Rectangle<float> (width - 16.0f, gripTop + offset, 8.0f, 1.2f));
    }
}
