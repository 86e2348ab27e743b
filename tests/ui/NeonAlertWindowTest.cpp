/*
 * Renders alert windows off screen and judges them by their pixels: where the icon lies relative
 * to the text, the edge and the button, and how bright the button captions come out. To tell icon
 * from text, each box is built twice, once in full and once with its text and outline transparent,
 * and the two images are compared. That works only while both boxes have the same size and layout,
 * which the test asserts first.
 */
#include "PaintProbe.h"

#include "ui/widgets/NeonAlertWindow.h"
#include "ui/widgets/Palette.h"

namespace
{
    /** The smallest rectangle holding every pixel of a where pass holds; empty when none does. */
    juce::Rectangle<int> boundsWhere (const juce::Image& a, const std::function<bool (int x, int y)>& pass)
    {
        // Grows by one pixel at a time, with right and bottom edges exclusive: hits at x 3 and x 7
        // of one row give x 3, width 5, height 1.
        juce::Rectangle<int> found;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (pass (x, y))
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.getUnion ({ x, y, 1, 1 });
        return found;
    }

    // Adds up the three channel differences and ignores alpha. The tolerance absorbs slight
    // blending: differences of 10, 10 and 4 make 24 and still count as the same colour, 25 does
    // not.
    bool differ (juce::Colour p, juce::Colour q)
    {
        return std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue()) > 24;
    }

    /** The box alone, without its buttons, as the screen shows it at scale. */
    juce::Image paintBox (juce::AlertWindow& box, float scale)
    {
        // The buttons stay hidden afterwards. Their bounds are unaffected and buttonNamed does not
        // look at visibility, so they can still be found and measured.
        for (auto* child : box.getChildren())
            child->setVisible (false);

        return box.createComponentSnapshot (box.getLocalBounds(), true, scale);
    }

    // Returns the first button whose caption matches exactly, or null. The dialog keeps ownership.
    juce::TextButton* buttonNamed (juce::AlertWindow& dialog, const juce::String& caption)
    {
        for (auto* child : dialog.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == caption)
                return button;
        return nullptr;
    }

    /** The brightest channel of a caption's pixels over black: its strokes' cores. */
    int brightestCaption (juce::TextButton& button)
    {
        // Only the caption is drawn, without the button's background, so nothing else can raise
        // the result. The look-and-feel is the one the button uses in its dialog, and the button
        // itself carries the enabled state.
        auto& look = button.getLookAndFeel();
        juce::Image image (juce::Image::RGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        look.drawButtonText (g, button, false, false);

        int most = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                for (const int v : { (int) image.getPixelAt (x, y).getRed(), (int) image.getPixelAt (x, y).getGreen(), (int) image.getPixelAt (x, y).getBlue() })
                    most = juce::jmax (most, v);
        return most;
    }
}

TEST (NeonAlertWindow, TheIconSitsInsideTheBoxClearOfTheTextAndButtons)
{
    struct Case { juce::MessageBoxIconType icon; const char* title; const char* message; };
    const Case cases[] = {
        { juce::MessageBoxIconType::WarningIcon,  "Export failed", "Could not write morph8.wav: permission denied in /home/someone/Music" },
        { juce::MessageBoxIconType::WarningIcon,  "Import failed", "" },
        { juce::MessageBoxIconType::InfoIcon,     "Saved", "A long message that wraps over several lines of the box, so that the text runs down past the icon's "
                                                           "height and the box grows taller than the icon needs on its own." },
        { juce::MessageBoxIconType::QuestionIcon, "Replace?", "A table of that name exists." },
    };

    for (const auto& c : cases)
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (c.title) + " at scale " + juce::String (scale));
            ui::NeonAlertWindow box (c.title, c.message, c.icon);
            box.addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));

            // The icon alone: the same box with its text and outline drawn in no colour.
            ui::NeonAlertWindow iconOnly (c.title, c.message, c.icon);
            iconOnly.addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
            iconOnly.setColour (juce::AlertWindow::textColourId, juce::Colours::transparentBlack);
            iconOnly.setColour (juce::AlertWindow::outlineColourId, juce::Colours::transparentBlack);
            // Makes the window lay out its text again, now with the transparent colour.
            iconOnly.sendLookAndFeelChange();
            ASSERT_EQ (iconOnly.getBounds(), box.getBounds());

            const auto whole = paintBox (box, scale), icon = paintBox (iconOnly, scale);
            // Inside the outline and its rounded corners.
            const auto inset = juce::roundToInt (3.0f * scale);
            const auto inside = [&] (int x, int y) { return x >= inset && y >= inset && x < whole.getWidth() - inset && y < whole.getHeight() - inset; };
            const auto iconArea = boundsWhere (icon, [&] (int x, int y) { return inside (x, y) && differ (icon.getPixelAt (x, y), ui::colours::panel); });
            // The text: what the whole box draws beyond the icon.
            const auto textArea = boundsWhere (whole, [&] (int x, int y) { return inside (x, y) && differ (whole.getPixelAt (x, y), icon.getPixelAt (x, y)); });

            // An empty icon area would intersect no button and so pass the last check without
            // proving anything.
            ASSERT_FALSE (iconArea.isEmpty());
            ASSERT_FALSE (textArea.isEmpty());
            const auto clear = juce::roundToInt (4.0f * scale);
            EXPECT_TRUE (whole.getBounds().reduced (clear).contains (iconArea)) << iconArea.toString() << " in " << whole.getBounds().toString();
            // The right edge is exclusive, so less-than leaves at least one clear column between
            // icon and text. The title alone supplies text when the message is empty.
            EXPECT_LT (iconArea.getRight(), textArea.getX()) << iconArea.toString() << " beside " << textArea.toString();

            // Button bounds are in component units and the areas in image pixels, hence the
            // factor: x 100 becomes 200 at scale 2.
            const auto button = buttonNamed (box, "OK")->getBounds().toFloat() * scale;
            EXPECT_FALSE (iconArea.toFloat().intersects (button)) << iconArea.toString() << " over " << button.toString();
        }
}

TEST (NeonAlertWindow, ItsButtonsReadAsEnabledAndADisabledOneStaysDim)
{
    ui::NeonAlertWindow dialog ("Save Preset", "", juce::MessageBoxIconType::NoIcon);
    dialog.addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    auto* save = buttonNamed (dialog, "Save");
    auto* cancel = buttonNamed (dialog, "Cancel");
    ASSERT_NE (save, nullptr);
    ASSERT_NE (cancel, nullptr);

    // The readable caption colour's brightest channel is 255 (blue), the dim one's 140; a
    // disabled caption draws at 40 %.
    EXPECT_GT (brightestCaption (*save), 235);
    EXPECT_GT (brightestCaption (*cancel), 235);

    save->setEnabled (false);
    const auto disabled = brightestCaption (*save);
    // 40 % of 255 is 102, inside these limits, while 40 % of the dim colour's 140 would be 56. The
    // range therefore also shows that the disabled caption keeps the readable colour.
    EXPECT_GT (disabled, 80);
    EXPECT_LT (disabled, 120);
}
