/*
 * Paints the framework's buttons, combo boxes, menus, sliders and dialogs from the palette, with
 * glowStroke() supplying the lit lines. The constructor fills in colours that the inherited
 * drawing and some overrides look up, while other overrides take palette colours directly. The
 * draw methods keep nothing between calls: each works from the bounds, toggle state, mouse state
 * and properties of the widget it is given. Those for buttons, combo boxes and sliders first
 * create a DimmedWhileDisabled, whose lifetime fades all they paint afterwards.
 */
#include "ui/widgets/NeonLookAndFeel.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        // Alpha 0xF0 makes this about 94 % opaque. Menus and tooltips share it.
        const juce::Colour menuBackground { 0xF00A0D1A };

        juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle) noexcept
        {
            // Angles run clockwise from straight up: 0 is the top and half pi the right. The
            // cosine is subtracted because y grows downwards. addCentredArc() measures angles the
            // same way, so a dot or pointer lines up with an arc at the same angle.
            return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
        }

        juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
        {
            juce::Path path;
            // The final true starts a new sub-path at the arc's first point, so no line is drawn
            // to it from elsewhere.
            path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
            return path;
        }

        juce::PathStrokeType roundStroke (float width) noexcept
        {
            // The rounded ends reach half the width past the path's end points.
            return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
        }

        /** Draws everything in its scope at 40 % opacity while component is disabled: Undo with
            nothing to undo must not read like Save beside it, whose caption is already dim. */
        class DimmedWhileDisabled
        {
        public:
            // Must be a named local declared before any painting; a temporary would close its
            // layer at once. The graphics context must outlive it.
            DimmedWhileDisabled (juce::Graphics& graphics, const juce::Component& component)
                : g (graphics), dimmed (! component.isEnabled())
            {
                if (dimmed)
                    g.beginTransparencyLayer (0.4f);
            }

            ~DimmedWhileDisabled()
            {
                // Each layer begun must be ended, early returns included, which is why this sits
                // in a destructor.
                if (dimmed)
                    g.endTransparencyLayer();
            }

        private:
            juce::Graphics& g;
            // Fixed at construction, so that both ends of the scope agree on whether a layer was
            // opened.
            const bool dimmed;

            JUCE_DECLARE_NON_COPYABLE (DimmedWhileDisabled)
        };

        /** The framework gives a dialog's buttons no toggle state, so the page buttons' dim
            caption would make them read as switched off. */
        bool isDialogButton (const juce::Button& button)
        {
            // Looks at the direct parent alone. A button without a parent gives a null cast and so
            // false.
            return dynamic_cast<const juce::AlertWindow*> (button.getParentComponent()) != nullptr;
        }

        bool isDefaultButton (const juce::Button& button)
        {
            // Matches Return without modifiers, as given to the "OK" button in showNeonMessage().
            return button.isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey));
        }

        // The framework's alert layout leaves this much room left of the text when an icon
        // shows, and starts the title this far down.
        constexpr float alertIconSpace = 80.0f;
        constexpr float alertTextTop = 30.0f;

        /** A warning's triangle or a question's or an information's circle with its sign,
            stroked in neon inside area. */
        void drawAlertIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area)
        {
            const bool warning = type == juce::MessageBoxIconType::WarningIcon;
            const auto colour = warning ? colours::magenta
                              : type == juce::MessageBoxIconType::QuestionIcon ? colours::violet
                                                                               : colours::cyan;
            juce::Path outline;

            if (warning)
            {
                outline.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
                // Softens the triangle's points; the ellipse has none and is left as it is.
                outline = outline.createPathWithRoundedCorners (4.0f);
            }
            else
            {
                outline.addEllipse (area);
            }

            glowStroke (g, outline, colour, 2.0f, 1.0f);

            // The triangle's sign sits low, in its wider part.
            const auto sign = warning ? area.withTrimmedTop (0.3f * area.getHeight()).reduced (0.0f, 0.06f * area.getHeight())
                                      : area.reduced (0.2f * area.getWidth());
            const auto character = warning ? "!" : type == juce::MessageBoxIconType::QuestionIcon ? "?" : "i";
            g.setColour (colour);
            // The sign's height sets the font size. In the 44 by 40 area from drawAlertBox() that
            // is 23.2 for a warning (40 less 12 at the top, then 2.4 at either end) and 22.4
            // inside the circle.
            g.setFont (font (sign.getHeight(), true));
            g.drawText (character, sign, juce::Justification::centred, false);
        }
    }

    // The dark scheme supplies the colours that are not replaced here.
    NeonLookAndFeel::NeonLookAndFeel()
        : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getDarkColourScheme())
    {
        setColour (juce::ComboBox::backgroundColourId, colours::bg);
        setColour (juce::ComboBox::textColourId, colours::text);
        setColour (juce::ComboBox::outlineColourId, colours::cyan.withAlpha ((juce::uint8) 0x59));
        setColour (juce::ComboBox::arrowColourId, colours::cyan);
        setColour (juce::PopupMenu::backgroundColourId, menuBackground);
        setColour (juce::PopupMenu::textColourId, colours::text);
        setColour (juce::PopupMenu::highlightedBackgroundColourId, colours::cyan.withAlpha ((juce::uint8) 0x2E));
        setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
        setColour (juce::PopupMenu::headerTextColourId, colours::cyan);
        // Tooltips have no drawing override in this class, so these three colours are what shapes
        // them.
        setColour (juce::TooltipWindow::backgroundColourId, menuBackground);
        setColour (juce::TooltipWindow::textColourId, colours::text);
        setColour (juce::TooltipWindow::outlineColourId, colours::cyan.withAlpha ((juce::uint8) 0x66));
    }

    NeonLookAndFeel::~NeonLookAndFeel() = default;

    // A button that is on gets a gradient and a glowing underline; one that is off gets a faint
    // white fill, plus an outline if it belongs to a dialog.
    void NeonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool down)
    {
        const DimmedWhileDisabled dimmed (g, button);
        const auto w = (float) button.getWidth(), h = (float) button.getHeight();
        const juce::Rectangle<float> body (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));

        if (button.getToggleState())
        {
            g.setGradientFill (juce::ColourGradient (colours::cyan.withAlpha ((juce::uint8) 0x38), 1.0f, 0.0f,
                                                     colours::violet.withAlpha ((juce::uint8) 0x38), w - 1.0f, 0.0f, false));
            g.fillRoundedRectangle (body, 4.0f);

            juce::Path underline;
            underline.startNewSubPath (7.0f, h - 2.0f);
            underline.lineTo (w - 7.0f, h - 2.0f);
            glowStroke (g, underline, colours::cyan, 1.5f, 1.0f);
            // Leaves before the mouse states are read, so a button that is on looks the same
            // hovered or pressed.
            return;
        }

        // Pressed wins over hovered: about 12 % white when down, 7 % under the mouse and 2 % at
        // rest.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (down ? 0x1F : highlighted ? 0x12 : 0x05)));
        g.fillRoundedRectangle (body, 4.0f);

        if (isDialogButton (button))
        {
            g.setColour (isDefaultButton (button) ? colours::cyan.withAlpha ((juce::uint8) (highlighted ? 0xCC : 0x8C))
                                                  : colours::text.withAlpha ((juce::uint8) (highlighted ? 0x73 : 0x40)));
            // The half-pixel inset keeps the one-pixel stroke within the filled body.
            g.drawRoundedRectangle (body.reduced (0.5f), 4.0f, 1.0f);
        }
    }

    void NeonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
    {
        const DimmedWhileDisabled dimmed (g, button);
        const bool dialog = isDialogButton (button);
        // The conditions are tried in order. A page button is dim, brighter under the mouse and
        // white when on; a dialog button starts at the brighter colour and turns white under the
        // mouse.
        g.setColour (button.getToggleState() || (dialog && highlighted) ? juce::Colours::white
                     : dialog || highlighted ? colours::text : colours::dim);
        // Centred in the whole button; the side margins only keep a narrowed caption off its
        // neighbours' captions.
        drawSpacedText (g, button.getButtonText(), button.getLocalBounds().toFloat().reduced (4.0f, 0.0f),
                        juce::Justification::centred, 12.0f, 0.25f, true);
    }

    // Draws a ring open at the top with a bar through the gap, glowing when on and flat when off.
    void NeonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
    {
        const DimmedWhileDisabled dimmed (g, button);
        const auto bw = (float) juce::jmax (button.getWidth() - 4, 0);
        const auto bh = (float) juce::jmax (button.getHeight() - 4, 0);
        const juce::Point<float> centre (2.0f + bw / 2.0f, 2.0f + bh / 2.0f);
        // The smaller side decides the size, so the ring stays round in an oblong button. A 24 by
        // 24 button gives bw and bh of 20, a centre of (12, 12) and a radius of 6.4.
        const auto r = 0.32f * juce::jmin (bw, bh);

        // Leaving out 0.7 radians on either side of the top opens a gap of about 80 degrees for
        // the bar.
        auto symbol = arc (centre, r, 0.7f, juce::MathConstants<float>::twoPi - 0.7f);
        // A new sub-path keeps the bar from being joined to the end of the arc. With a radius of
        // 6.4 around y = 12 it runs from 4.1 down to about 11.
        symbol.startNewSubPath (centre.x, centre.y - r - 1.5f);
        symbol.lineTo (centre.x, centre.y - 0.15f * r);

        if (button.getToggleState())
        {
            glowStroke (g, symbol, colours::cyan, 1.6f, highlighted ? 1.2f : 0.9f);
            return;
        }

        g.setColour (colours::dim.withAlpha ((juce::uint8) (highlighted ? 0xE6 : 0x99)));
        g.strokePath (symbol, roundStroke (1.6f));
    }

    void NeonLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
    {
        g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
        g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x59));
        // drawRect() keeps its one-pixel border inside the given size, so the menu's edge does not
        // clip it.
        g.drawRect (0, 0, width, height, 1);
    }

    juce::Font NeonLookAndFeel::getPopupMenuFont()
    {
        return font (13.0f, false);
    }

    void NeonLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                        juce::ComboBox& box)
    {
        const DimmedWhileDisabled dimmed (g, box);
        const auto bodyW = (float) juce::jmax (width - 1, 0), bodyH = (float) juce::jmax (height - 1, 0);
        // The half-pixel offset puts the outline on whole pixels: at a width of 100 the body runs
        // from 0.5 to 99.5 and its stroke covers 0 to 100.
        const juce::Rectangle<float> body (0.5f, 0.5f, bodyW, bodyH);

        g.setColour (juce::Colour (0xE6070912));
        // A corner radius of half the height makes the ends semicircles.
        g.fillRoundedRectangle (body, bodyH / 2.0f);
        // The true includes child components; without it the highlight would go out while the
        // mouse is over the box's label.
        g.setColour (colours::cyan.withAlpha ((juce::uint8) (box.isMouseOver (true) ? 0x99 : 0x40)));
        g.drawRoundedRectangle (body, bodyH / 2.0f, 1.0f);

        // The arrow's centre lies 12 pixels in from the body's right edge. In a box 100 wide it is
        // at 87.5, so its left tip is at 84.
        const auto ax = 0.5f + bodyW - 12.0f, ay = 0.5f + bodyH / 2.0f;
        juce::Path chevron;
        chevron.startNewSubPath (ax - 3.5f, ay - 1.5f);
        chevron.lineTo (ax, ay + 2.0f);
        chevron.lineTo (ax + 3.5f, ay - 1.5f);
        glowStroke (g, chevron, colours::cyan, 1.2f, 0.6f);
    }

    juce::Font NeonLookAndFeel::getComboBoxFont (juce::ComboBox&)
    {
        return font (12.5f, true);
    }

    void NeonLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        // Keeps the text clear of the arrow: in a box 100 wide the label runs from 10 to 84, where
        // the arrow's left tip begins. Moving one means moving the other.
        label.setBounds (10, 0, box.getWidth() - 26, box.getHeight());
        label.setFont (getComboBoxFont (box));   // Label::setFont repaints only on a change
    }

    // Draws along a horizontal track whatever the slider's style, taking sliderPos as an x
    // coordinate in pixels rather than a proportion.
    void NeonLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float, float, juce::Slider::SliderStyle,
                                            juce::Slider& slider)
    {
        const DimmedWhileDisabled dimmed (g, slider);
        // A property that was not set reads as false, so a slider fills from its left end unless
        // told otherwise.
        const bool bipolar = slider.getProperties()["bipolar"];
        const auto cy = (float) y + (float) height / 2.0f;

        g.setColour (colours::track);
        g.fillRoundedRectangle ((float) x, cy - 2.0f, (float) width, 4.0f, 2.0f);

        const auto start = bipolar ? (float) x + (float) width / 2.0f : (float) x;
        // Magenta marks a value below the middle of a bipolar slider. With x = 10 and a width of
        // 100 the fill starts at 60, so a position of 35 gives 25 pixels of magenta to the left.
        const auto fill = sliderPos >= start ? colours::cyan : colours::magenta;

        // Within half a pixel of the start there is no length worth stroking, and the thumb alone
        // shows the value.
        if (std::abs (sliderPos - start) > 0.5f)
        {
            juce::Path line;
            line.startNewSubPath (start, cy);
            line.lineTo (sliderPos, cy);
            glowStroke (g, line, fill, 2.5f, 0.8f);
        }

        constexpr float haloRadius = 12.8f;
        // The radial gradient reaches zero alpha exactly at the halo's rim, so the filled circle
        // has no visible edge. Both ends use the same hue, which keeps the fade from turning grey.
        g.setGradientFill (juce::ColourGradient (fill.withAlpha ((juce::uint8) 0x8C), sliderPos, cy,
                                                 fill.withAlpha ((juce::uint8) 0), sliderPos + haloRadius, cy, true));
        g.fillEllipse (sliderPos - haloRadius, cy - haloRadius, 2.0f * haloRadius, 2.0f * haloRadius);
        g.setColour (fill);
        g.fillEllipse (sliderPos - 3.2f, cy - 3.2f, 6.4f, 6.4f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
        g.fillEllipse (sliderPos - 1.6f, cy - 1.6f, 3.2f, 3.2f);

        if (bipolar)
        {
            g.setColour (colours::dim);
            // Drawn last, so the centre mark stays visible over the thumb. The cast drops the
            // fraction to keep the line on one pixel column: a middle of 60.5 becomes 60.
            g.fillRect (juce::Rectangle<float> ((float) (int) ((float) x + (float) width / 2.0f), cy - 5.0f, 1.0f, 10.0f));
        }
    }

    void NeonLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float proportion, float startAngle, float endAngle,
                                            juce::Slider& slider)
    {
        const DimmedWhileDisabled dimmed (g, slider);
        const bool bipolar = slider.getProperties()["bipolar"];
        // Used as a factor below, so values between 0 and 1 brighten the knob in proportion. Unset
        // means 0.
        const auto hot = (float) (double) slider.getProperties().getWithDefault ("hot", 0.0);

        // The margin of 6 holds the ring of dots, which reaches 3.5 + 0.7 = 4.2 past the radius.
        const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (6.0f);
        const auto centre = area.getCentre();
        const auto radius = juce::jmax (0.0f, juce::jmin (area.getWidth(), area.getHeight()) / 2.0f);
        // The value as an angle, shared by the arc and the pointer so that they agree. From 1.2 pi
        // to 2.8 pi, a proportion of 0.5 gives 2 pi, straight up.
        const auto value = startAngle + proportion * (endAngle - startAngle);

        g.setColour (colours::dim.withAlpha ((juce::uint8) 0x59));
        // Counting from 0 to 20 inclusive gives 21 dots with 20 equal gaps, one dot at each end of
        // the range.
        for (int i = 0; i <= 20; ++i)
        {
            const auto dot = onCircle (centre, radius + 3.5f, startAngle + (float) i * (endAngle - startAngle) / 20.0f);
            g.fillEllipse (dot.x - 0.7f, dot.y - 0.7f, 1.4f, 1.4f);
        }

        g.setColour (colours::track);
        // The centre line is drawn in by half the stroke's width, which puts the track's outer
        // edge on the radius.
        g.strokePath (arc (centre, radius - 1.5f, startAngle, endAngle), roundStroke (3.0f));

        const auto reference = bipolar ? (startAngle + endAngle) / 2.0f : startAngle;
        // A value at its reference draws no arc. Otherwise the smaller angle goes first, since a
        // bipolar value can lie on either side. The colour follows the position in the whole
        // range, not the arc's length: 40 % of the way to violet at the middle and 80 % at the
        // top.
        if (std::abs (value - reference) > 0.01f)
            glowStroke (g, arc (centre, radius - 1.5f, juce::jmin (value, reference), juce::jmax (value, reference)),
                        colours::cyan.interpolatedWith (colours::violet, 0.8f * proportion),
                        2.6f, 0.75f + 0.5f * hot);

        const auto capRadius = 0.68f * radius;
        const auto cap = juce::Rectangle<float> (2.0f * capRadius, 2.0f * capRadius).withCentre (centre);
        // The bright end of the radial gradient sits up and left of the centre, so the cap looks
        // lit from there.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF252B45), centre.x - 0.4f * capRadius, centre.y - 0.6f * capRadius,
                                                 juce::Colour (0xFF080A14), centre.x + 0.5f * capRadius, centre.y + 0.8f * capRadius, true));
        g.fillEllipse (cap);

        // A hot value of 1 raises the rim from 9 % to 17 % white, and the ring outside it from 8 %
        // to 26 % cyan.
        g.setColour (withAlphaClamped (juce::Colours::white, 0.09f + 0.08f * hot));
        g.drawEllipse (cap, 1.0f);
        g.setColour (withAlphaClamped (colours::cyan, 0.08f + 0.18f * hot));
        g.drawEllipse (cap.expanded (2.0f), 1.0f);

        juce::Path pointer;
        // Starts off-centre and stops short of the cap's rim: at a radius of 20 the cap's is 13.6,
        // and the pointer runs from 3.4 to about 11.7.
        pointer.startNewSubPath (onCircle (centre, 0.25f * capRadius, value));
        pointer.lineTo (onCircle (centre, 0.86f * capRadius, value));
        glowStroke (g, pointer, colours::cyan, 1.8f, 0.7f + 0.4f * hot);
    }

    void NeonLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                        juce::TextLayout& textLayout)
    {
        const auto bounds = alert.getLocalBounds().toFloat();
        // Asked of the window, not of this object, so colours set on the dialog itself take
        // precedence, as NeonAlertWindow's do.
        g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
        g.fillRoundedRectangle (bounds, 4.0f);
        g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
        // Pulled in by 1 so that the 1.5-wide stroke, reaching 0.75 outwards, is not cut off at
        // the window's edge.
        g.drawRoundedRectangle (bounds.reduced (1.0f), 4.0f, 1.5f);

        const bool hasIcon = alert.getAlertType() != juce::MessageBoxIconType::NoIcon;

        // The icon's top meets the title's; its glow, 6 units past the stroke, stays in the room
        // left of the text and clear of the outline.
        if (hasIcon)
            drawAlertIcon (g, alert.getAlertType(), { 18.0f, alertTextTop, 44.0f, 40.0f });

        // The icon spans 18 to 62, which leaves 18 before text that starts at 80. Without an icon
        // the text may use the full width.
        const auto textLeft = hasIcon ? alertIconSpace : 0.0f;
        // The height leaves out the button row and the space above the title. A window 300 wide
        // with an icon gives the text 220.
        textLayout.draw (g, { textLeft, alertTextTop, bounds.getWidth() - textLeft,
                              bounds.getHeight() - (float) getAlertWindowButtonHeight() - alertTextTop });
    }
}
