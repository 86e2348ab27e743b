#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace ui
{
    /**
        The matrix page: all 32 modulation slots in two columns of 16, each row a source combo,
        a destination combo, an amount slider and "CLR", bound to the slot's parameters. The slot
        number is painted in its source's family colour, dim while the slot routes nothing.
        Message thread.
    */
    class MatrixView : public juce::Component
    {
    public:
        /** The widgets of one slot; attachments are declared last so they go first. */
        struct Row
        {
            juce::ComboBox sourceCombo;
            juce::ComboBox destinationCombo;
            juce::Slider amountSlider;
            juce::TextButton clearButton;
            std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sourceAttachment;
            std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> destinationAttachment;
            std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> amountAttachment;
        };

        /** Builds the 32 rows bound to apvts's slot parameters. */
        explicit MatrixView (juce::AudioProcessorValueTreeState& apvts);
        ~MatrixView() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Repaints the number of each slot whose colour changed since it was last drawn, and
            nothing else; the main view calls it on its tick while the page shows. */
        void refreshSlotNumbers();

        /** The row of slot (0 to 31). */
        Row& getRow (int slot) noexcept { return rows[(size_t) slot]; }

        /** Where slot's row lies in a view of width by height; paint and layout share it. */
        static juce::Rectangle<int> rowBounds (int slot, int width, int height) noexcept;

        /** Where slot's number is painted. */
        juce::Rectangle<int> numberBounds (int slot) const noexcept;

        /** The colour of slot's number as the row's combos show it now. */
        juce::Colour numberColour (int slot) const noexcept;

    private:
        std::array<Row, 32> rows;
        std::array<juce::Colour, 32> drawnNumberColours {};   // as last painted or asked for

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixView)
    };

    /** Empties slot (0 to 31): source, destination and amount set to 0, each in its own gesture. */
    void clearModSlot (juce::AudioProcessorValueTreeState& apvts, int slot);
}
