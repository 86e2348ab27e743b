/*
 * Draws widgets through ui::NeonLookAndFeel into images and checks single pixels or the brightest
 * channel over an area. Most tests call the drawing methods directly and pass the mouse state or
 * slider proportion as arguments, so no window or real gesture is needed; the toggle button is
 * painted as a component instead. Where brightness is measured on button or combo box drawings
 * made this way, the image is first filled with black, so that all light comes from the widget.
 */
#include "PaintProbe.h"

#include "ui/widgets/NeonLookAndFeel.h"

namespace
{
    // Blue is left out, so a pure blue pixel does not count as bright.
    bool isBright (juce::Colour c) { return c.getGreen() > 120 || c.getRed() > 120; }

    /** The brightest value of one channel over a rectangle of an opaque image: a caption's
        colour shows in its strokes' cores. */
    int brightest (const juce::Image& image, juce::Rectangle<int> area, juce::uint8 (juce::Colour::*channel)() const noexcept)
    {
        // Zero is also the answer for an empty area.
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmax (best, (int) (image.getPixelAt (x, y).*channel)());
        return best;
    }
}

TEST (NeonLookAndFeel, RotaryValueArcIsLeftOutAtItsReference)
{
    ui::NeonLookAndFeel lookAndFeel;
    // Radians clockwise from the top. The sweep is 1.6 pi, and its middle, 2 pi, points straight
    // up.
    const auto start = 1.2f * juce::MathConstants<float>::pi, end = 2.8f * juce::MathConstants<float>::pi;

    // The probe sits on the value arc's radius (44 - 1.5) at a fraction of the sweep.
    struct Case { const char* name; bool bipolar; float proportion, probeAt; bool arc; };
    // Each probe lies just beside the reference, where the arc begins. At 0.3 the unipolar arc
    // covers 0 to 0.3 and so 0.05; the bipolar one covers 0.3 to 0.5 and so 0.45. At the reference
    // itself the arc has no length and the probe must find the track.
    const Case cases[] = {
        { "unipolar at its start", false, 0.0f, 0.05f, false },
        { "unipolar at 0.3",       false, 0.3f, 0.05f, true },
        { "bipolar at its centre", true,  0.5f, 0.45f, false },
        { "bipolar below centre",  true,  0.3f, 0.45f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.getProperties().set ("bipolar", c.bipolar);

        const auto image = paintToImage (100, 100, 1.0f, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawRotarySlider (g, 0, 0, 100, 100, c.proportion, start, end, slider);
        });

        const auto angle = start + c.probeAt * (end - start);
        // With angles measured from the top, x takes the sine and y subtracts the cosine. The
        // probe at 0.05 has angle 1.28 pi and lands on pixel (17, 77), at the lower left.
        const auto x = juce::roundToInt (50.0f + 42.5f * std::sin (angle));
        const auto y = juce::roundToInt (50.0f - 42.5f * std::cos (angle));
        PixelProbe probe (image);
        probe.expectThat (x, y, [&] (juce::Colour p) { return isBright (p) == c.arc; },
                          c.arc ? "the bright value arc" : "only the dark track");
    }
}

TEST (NeonLookAndFeel, ToggleButtonDrawsItsSymbolButNoText)
{
    ui::NeonLookAndFeel lookAndFeel;
    juce::ToggleButton button ("Power text that must not show");
    button.setLookAndFeel (&lookAndFeel);
    button.setBounds (0, 0, 200, 30);
    button.setToggleState (true, juce::dontSendNotification);

    const auto image = paintToImage (button);
    // The button refers to the look-and-feel without owning it, so the link is dropped once the
    // image exists.
    button.setLookAndFeel (nullptr);

    // The symbol sits in the middle (radius 0.32 x 26); the framework's text would start at the left.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    // A radius of about 8.3 around x 100 reaches from 92 to 108, within these 24 columns. Without
    // this check a button that draws nothing would pass.
    EXPECT_GT (brightest (image, { 88, 2, 24, 26 }, &juce::Colour::getGreen), 150);
}

TEST (NeonLookAndFeel, TextButtonOnIsLitWhateverItsMouseState)
{
    ui::NeonLookAndFeel lookAndFeel;
    juce::TextButton button ("Osc");
    button.setBounds (0, 0, 84, 28);

    struct Case { bool on, highlighted, down; bool lit; };
    // Whether the button is lit follows its toggle state alone; the mouse flags vary only to show
    // that they make no difference.
    const Case cases[] = {
        { true,  false, false, true },
        { true,  true,  true,  true },
        { false, false, false, false },
        { false, true,  true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.on ? "on" : "off") + (c.highlighted ? " highlighted" : "") + (c.down ? " down" : ""));
        button.setToggleState (c.on, juce::dontSendNotification);

        const auto image = paintToImage (84, 28, 1.0f, [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colours::black);
            lookAndFeel.drawButtonBackground (g, button, {}, c.highlighted, c.down);
            lookAndFeel.drawButtonText (g, button, c.highlighted, c.down);
        });

        PixelProbe probe (image);
        // The underline glows along row 26; the caption is white when on, never white when off.
        probe.expectThat (42, 26, [&] (juce::Colour p) { return (p.getGreen() > 150) == c.lit; },
                          c.lit ? "the underline" : "no underline");
        // The area ends above row 20, so the underline's glow at row 26 stays out of the caption's
        // reading.
        const auto captionRed = brightest (image, { 20, 6, 44, 14 }, &juce::Colour::getRed);
        // The pixel handed to the test is ignored: one point may fall between strokes, so the
        // verdict rests on the whole caption area.
        probe.expectThat (42, 13, [&] (juce::Colour) { return c.lit ? captionRed > 235 : captionRed < 235; },
                          "caption red " + juce::String (captionRed));
    }
}

TEST (NeonLookAndFeel, ADisabledWidgetDrawsClearlyDimmerThanAnEnabledOne)
{
    ui::NeonLookAndFeel lookAndFeel;
    juce::TextButton textButton ("Undo");
    juce::ToggleButton powerButton;
    powerButton.setToggleState (true, juce::dontSendNotification);
    juce::ComboBox comboBox;

    // The widget is held by reference, so enabling it here changes the same object that the draw
    // function passes on.
    struct Case { const char* name; juce::Component& widget; std::function<void (juce::Graphics&)> draw; };
    const Case cases[] = {
        { "text button", textButton, [&] (juce::Graphics& g)
          {
              lookAndFeel.drawButtonBackground (g, textButton, {}, false, false);
              lookAndFeel.drawButtonText (g, textButton, false, false);
          } },
        { "power switch", powerButton, [&] (juce::Graphics& g) { lookAndFeel.drawToggleButton (g, powerButton, false, false); } },
        { "combo box outline and arrow", comboBox, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 84, 28, false, 0, 0, 0, 0, comboBox); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.widget.setBounds (0, 0, 84, 28);

        const auto brightestWhen = [&] (bool enabled)
        {
            c.widget.setEnabled (enabled);
            const auto image = paintToImage (84, 28, 1.0f, [&] (juce::Graphics& g)
            {
                g.fillAll (juce::Colours::black);
                c.draw (g);
            });

            int most = 0;
            // Taking the strongest of the three channels makes the comparison independent of the
            // widget's hue.
            for (auto channel : { &juce::Colour::getRed, &juce::Colour::getGreen, &juce::Colour::getBlue })
                most = juce::jmax (most, brightest (image, { 0, 0, 84, 28 }, channel));
            return most;
        };

        const auto enabled = brightestWhen (true), disabled = brightestWhen (false);
        // Keeps a widget that draws nothing from passing, since 0 is no more than half of 0. The
        // halving below rounds down: 201 when enabled allows 100 when disabled.
        EXPECT_GT (enabled, 60);
        EXPECT_LE (disabled, enabled / 2) << "enabled " << enabled;
    }
}
