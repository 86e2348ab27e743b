/*
 * Shows the modulation slots as rows in two columns, with widgets attached to each slot's source,
 * destination and amount parameters. The attachments carry values both ways, so the view keeps no
 * routing of its own and derives a number's colour from the selected items. rowBounds() is the
 * common base of resized(), which places the widgets, and paint(), which draws the row
 * backgrounds, numbers and arrows around them. drawnNumberColours links paint() with
 * refreshSlotNumbers(), which repaints the numbers whose colour differs from the one noted there.
 */
#include "ui/views/pages/MatrixView.h"

#include "params/ParamBlocks.h"
#include "params/ParamSpec.h"
#include "ui/views/pages/DestinationMenu.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/ModSourceLook.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"

namespace ui
{
    namespace
    {
        /** Takes up to wanted pixels from the left (or right) of area, never more than is left. */
        juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int wanted)  { return area.removeFromLeft (juce::jmin (wanted, area.getWidth())); }
        juce::Rectangle<int> takeRight (juce::Rectangle<int>& area, int wanted) { return area.removeFromRight (juce::jmin (wanted, area.getWidth())); }

        /** A widget of width x height centred on strip; it may stick out of a narrow strip. */
        juce::Rectangle<int> centredOn (juce::Rectangle<int> strip, int width, int height)
        {
            return juce::Rectangle<int> (width, height).withCentre (strip.getCentre());
        }
    }

    // Puts all three parameters at plain value 0, for source and destination the first choice. It
    // goes through the host, each in a gesture of its own, and the attachments then update the
    // row. The slot must exist, as the looked-up parameter is used without a null test.
    void clearModSlot (juce::AudioProcessorValueTreeState& apvts, int slot)
    {
        for (int member : { tvl::ModSlotParam::src, tvl::ModSlotParam::dst, tvl::ModSlotParam::amt })
        {
            auto* parameter = apvts.getParameter (paramIdOf (tvl::modSlotParam (slot, member)));
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));   // an amount of 0 is 0.5
            parameter->endChangeGesture();
        }
    }

    MatrixView::MatrixView (juce::AudioProcessorValueTreeState& apvts)
    {
        using Attachments = juce::AudioProcessorValueTreeState;
        // Read from slot 0 and used to fill the source box of every row.
        const auto& sourceChoices = tvl::paramSpecs()[(size_t) tvl::modSlotParam (0, tvl::ModSlotParam::src)].choices;

        for (int k = 0; k < (int) rows.size(); ++k)
        {
            auto& row = rows[(size_t) k];

            // Items before attachments, ids from 1 in choice order: the attachments map choices
            // to items by position.
            for (size_t i = 0; i < sourceChoices.size(); ++i)
                row.sourceCombo.addItem (juce::String::fromUTF8 (sourceChoices[i].label.c_str()), (int) i + 1);
            fillDestinationMenu (row.destinationCombo);

            row.amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
            row.amountSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            row.amountSlider.getProperties().set ("bipolar", true);
            row.amountSlider.setDoubleClickReturnValue (true, 0.0);

            row.clearButton.setButtonText ("CLR");
            // The slot number is captured by value, as k changes with the loop, but the state by
            // reference, so it must outlive this view.
            row.clearButton.onClick = [&apvts, k] { clearModSlot (apvts, k); };

            row.sourceAttachment = std::make_unique<Attachments::ComboBoxAttachment> (
                apvts, paramIdOf (tvl::modSlotParam (k, tvl::ModSlotParam::src)), row.sourceCombo);
            row.destinationAttachment = std::make_unique<Attachments::ComboBoxAttachment> (
                apvts, paramIdOf (tvl::modSlotParam (k, tvl::ModSlotParam::dst)), row.destinationCombo);
            row.amountAttachment = std::make_unique<Attachments::SliderAttachment> (
                apvts, paramIdOf (tvl::modSlotParam (k, tvl::ModSlotParam::amt)), row.amountSlider);

            addAndMakeVisible (row.sourceCombo);
            addAndMakeVisible (row.destinationCombo);
            addAndMakeVisible (row.amountSlider);
            addAndMakeVisible (row.clearButton);
        }
    }

    MatrixView::~MatrixView() = default;

    // Slots 0 to 15 fill the left column, 16 to 31 the right. At 1040 x 686 a column is 500 wide
    // and a row 40 high, so slot 17 gets x 526, y 78 and 500 x 38, the 2 pixels being the gap
    // between rows. Integer division drops remainders, so all rows are equally high.
    juce::Rectangle<int> MatrixView::rowBounds (int slot, int width, int height) noexcept
    {
        const int columnWidth = (width - 40) / 2;
        const int rowHeight = (height - 46) / 16;
        const int x = slot / 16 == 0 ? 14 : columnWidth + 26;
        return { x, 38 + (slot % 16) * rowHeight, columnWidth, rowHeight - 2 };
    }

    // The same 30 pixels paint() centres the number in; they must match for a repaint of this box
    // to cover the text.
    juce::Rectangle<int> MatrixView::numberBounds (int slot) const noexcept
    {
        return rowBounds (slot, getWidth(), getHeight()).withWidth (30);
    }

    // Index 0 is what a cleared slot selects and -1 means no selection, so the number is coloured
    // only when both boxes are at 1 or above.
    juce::Colour MatrixView::numberColour (int slot) const noexcept
    {
        const auto& row = rows[(size_t) slot];
        if (row.sourceCombo.getSelectedItemIndex() < 1 || row.destinationCombo.getSelectedItemIndex() < 1)
            return colours::dim;

        // The cast works because the items were added in choice order, so an item's index is its
        // source number.
        return familyColour ((tvl::ModSource) row.sourceCombo.getSelectedItemIndex());
    }

    void MatrixView::resized()
    {
        for (int k = 0; k < (int) rows.size(); ++k)
        {
            auto& row = rows[(size_t) k];
            auto area = rowBounds (k, getWidth(), getHeight());

            // Leaves room for the 30 pixel number. In a row 500 wide the parts from the left use
            // 376 and the clear button with its gap 48, which leaves 76 for the slider, 68 after
            // its margin.
            takeLeft (area, 32);
            row.sourceCombo.setBounds (centredOn (takeLeft (area, 120), 120, 22));
            // Room for the arrow, which paint() draws from 156 to 172: the source box ends at 32 +
            // 120 = 152 and the destination box starts at 172. Changing a width here means moving
            // the arrow too.
            takeLeft (area, 20);
            row.destinationCombo.setBounds (centredOn (takeLeft (area, 196), 196, 22));
            takeLeft (area, 8);
            // Taken from the right before the slider is placed, so the slider absorbs any change
            // in row width.
            row.clearButton.setBounds (centredOn (takeRight (area, 40), 40, 20));
            takeRight (area, 8);
            row.amountSlider.setBounds (area.reduced (4));   // clamps at width and height 0
        }
    }

    void MatrixView::paint (juce::Graphics& g)
    {
        const auto width = getWidth();
        const auto height = getHeight();
        glassPanel (g, getLocalBounds().toFloat(), colours::magenta);

        g.setColour (colours::text);
        drawSpacedText (g, "Modulation Matrix", { 18.0f, 10.0f, 400.0f, 20.0f }, juce::Justification::centredLeft, 12.0f, 0.3f, true);
        g.setColour (colours::dim);
        drawSpacedText (g, "32 slots. Drag sources onto knobs, or route them here",
                        { 18.0f, 10.0f, (float) juce::jmax (0, width - 36), 20.0f }, juce::Justification::centredRight, 9.0f, 0.15f, false);

        const auto clip = g.getClipBounds();
        g.setFont (mono (11.0f));

        for (int k = 0; k < (int) rows.size(); ++k)
        {
            const auto row = rowBounds (k, width, height);
            if (! clip.intersects (row))
                continue;

            // Even and odd rows differ slightly in brightness. Slots 0 and 16 are both even, so
            // the stripes line up across the columns.
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (k % 2 == 0 ? 0x08 : 0x04)));
            g.fillRoundedRectangle (row.toFloat(), 5.0f);

            const auto colour = numberColour (k);
            drawnNumberColours[(size_t) k] = colour;
            g.setColour (colour);
            // Slots count from 0 but are shown from 1, padded to two digits: slot 0 reads "01",
            // slot 31 "32".
            g.drawText (juce::String (k + 1).paddedLeft ('0', 2), row.withWidth (30), juce::Justification::centred, false);

            g.setColour (colours::dim);
            g.drawText (">", row.getX() + 156, row.getY(), 16, row.getHeight(), juce::Justification::centred, false);
        }
    }

    void MatrixView::refreshSlotNumbers()
    {
        for (int k = 0; k < (int) rows.size(); ++k)
        {
            const auto colour = numberColour (k);
            if (colour == drawnNumberColours[(size_t) k])
                continue;

            // Stored at once rather than left to paint(), so another call before the repaint
            // arrives doesn't request it again.
            drawnNumberColours[(size_t) k] = colour;
            repaint (numberBounds (k));
        }
    }
}
