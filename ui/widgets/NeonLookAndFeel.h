#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /**
        The dark neon look of every framework widget in the editor: text and toggle buttons,
        combo boxes and their menus, tooltips, linear and rotary sliders, and dialogs.

        Two slider properties shape the drawing: "bipolar" (bool) draws the value from the middle
        of the range, "hot" (number, 0 or 1) brightens a rotary slider under the mouse. A
        disabled widget draws all of itself at 40 % opacity (a combo box's text is its label's,
        which the framework halves). A dialog's buttons are outlined with readable captions, its
        default one (the one Return presses) in cyan. Holds no state. Message thread.
    */
    class NeonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        /** Sets the palette's colours for combo boxes, popup menus and tooltips. */
        NeonLookAndFeel();
        ~NeonLookAndFeel() override;

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background,
                                   bool highlighted, bool down) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        juce::Font getPopupMenuFont() override;

        void drawComboBox (juce::Graphics&, int width, int height, bool down,
                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPos, float minSliderPos, float maxSliderPos,
                               juce::Slider::SliderStyle, juce::Slider&) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                               juce::Slider&) override;

        /** The dialog's body and outline, its icon inside the box left of the title and text. */
        void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                           juce::TextLayout&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeonLookAndFeel)
    };
}
