/*
 * Draws the loaded preset's name above a sub-line and turns clicks into callbacks, leaving the
 * work to whoever set them. The preset's details are read from the processor at each paint, so a
 * change message needs only a repaint. The generate menu opens on lastRequest and answers later,
 * when the chosen request is stored and handed to onGenerate. The name area and the buttons are
 * placed by separate arithmetic that has to agree.
 */
#include "ui/views/PresetBar.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    PresetBar::PresetBar (TonvaleProcessor& p) : processor (p)
    {
        generateButton.setTooltip ("Invent a brand-new preset for a genre and role");
        generateButton.onClick = [this] { showGenerateMenu(); };
        prevButton.onClick = [this] { if (onStep) onStep (-1); };
        nextButton.onClick = [this] { if (onStep) onStep (+1); };
        saveButton.onClick = [this] { if (onSave) onSave(); };

        for (auto* button : { &prevButton, &nextButton, &saveButton, &generateButton })
            addAndMakeVisible (button);

        processor.presetChanged.addChangeListener (this);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    PresetBar::~PresetBar()
    {
        processor.presetChanged.removeChangeListener (this);
    }

    // Starts 4 pixels after the previous button and stops 4 before the next one: on a 600 wide bar
    // it runs from 32 to 432 and the next button starts at 436. The 200 depends on the button
    // widths in resized(), so change them together.
    juce::Rectangle<int> PresetBar::getNameArea() const noexcept
    {
        return { 32, 4, juce::jmax (0, getWidth() - 200), juce::jmax (0, getHeight() - 8) };
    }

    void PresetBar::resized()
    {
        const int w = getWidth();
        const int buttonY = 6;
        const int buttonH = juce::jmax (0, getHeight() - 12);

        // Width is handed out in this order, each button taking what is left up to its full share,
        // so none goes negative. All four fit from 192 pixels; at 100 the previous button takes
        // 28, generate the other 72, and save and next get nothing.
        const int prev = juce::jmin (w, 28);
        const int rest = w - prev;
        const int g = juce::jmin (rest, 82);
        const int s = juce::jmin (rest - g, 54);
        const int n = juce::jmin (rest - g - s, 28);

        prevButton.setBounds (0, buttonY, prev, buttonH);
        generateButton.setBounds (w - g + 2, buttonY, juce::jmax (0, g - 4), buttonH);
        saveButton.setBounds (w - g - s + 2, buttonY, juce::jmax (0, s - 4), buttonH);
        nextButton.setBounds (w - g - s - n, buttonY, n, buttonH);
    }

    void PresetBar::paint (juce::Graphics& g)
    {
        const auto area = getNameArea().toFloat();
        const float aw = area.getWidth();
        const float ah = area.getHeight();

        g.setColour (juce::Colour (0xD9070912));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (colours::cyan.withAlpha ((juce::uint8) (hoverName ? 0xB2 : 0x4C)));
        g.drawRoundedRectangle (area, 6.0f, 1.0f);

        const auto info = processor.presetInfo();

        // The name's line and the sub-line's are centred 17 pixels apart, so the name's
        // descenders stay clear of the sub-line's capitals at the smallest window (scale 0.75).
        g.setColour (juce::Colours::white);
        g.setFont (font (15.0f, true));
        g.drawText (info.name, juce::Rectangle<float> (44.0f, 6.0f, juce::jmax (0.0f, aw - 24.0f), juce::jmax (0.0f, ah - 20.0f)),
                    juce::Justification::centredLeft, true);

        // A notice outranks the genre line, and a preset without a genre shows the browse hint.
        g.setColour (notice.isNotEmpty() ? colours::magenta : colours::cyan.withAlpha ((juce::uint8) 0xCC));
        const auto subLine = notice.isNotEmpty()     ? notice
                           : info.genre.isNotEmpty() ? info.genre + "  /  " + info.category
                                                     : juce::String ("Click to browse presets");
        drawSpacedText (g, subLine, { 44.0f, 27.0f, juce::jmax (0.0f, aw - 24.0f), juce::jmax (0.0f, ah - 28.0f) },
                        juce::Justification::centredLeft, 8.5f, 0.2f, false);

        // The browse icon: a 3 x 3 grid of squares at the name area's right end.
        g.setColour (colours::cyan.withAlpha ((juce::uint8) 0xB2));
        // Three 3 pixel squares set 5 apart make the grid 13 wide, so it ends 9 pixels inside the
        // frame.
        const float left = area.getX() + aw - 22.0f;
        const float top = area.getY() + ah / 2.0f - 7.0f;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                g.fillRect (left + 5.0f * (float) column, top + 5.0f * (float) row, 3.0f, 3.0f);
    }

    void PresetBar::mouseMove (const juce::MouseEvent& e)
    {
        const bool over = getNameArea().contains (e.getPosition());

        // Only crossing the area's edge changes the frame's colour, so moves within it cause no
        // repaint.
        if (over != hoverName)
        {
            hoverName = over;
            repaint();
        }
    }

    void PresetBar::mouseExit (const juce::MouseEvent&)
    {
        if (hoverName)
        {
            hoverName = false;
            repaint();
        }
    }

    void PresetBar::mouseUp (const juce::MouseEvent& e)
    {
        if (getNameArea().contains (e.getPosition()) && onBrowse)
            onBrowse();
    }

    void PresetBar::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        notice.clear();
        repaint();
    }

    void PresetBar::showNotice (const juce::String& text)
    {
        notice = text;
        repaint();
    }

    void PresetBar::showGenerateMenu()
    {
        auto menu = buildGenerateMenu (lastRequest);
        menu.setLookAndFeel (&getLookAndFeel());
        // The menu stays open after this call returns and the bar may be deleted meanwhile, so the
        // callback holds a SafePointer, which then turns null, instead of a bare this.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&generateButton),
                            [safe = juce::Component::SafePointer<PresetBar> (this)] (int itemId)
                            {
                                if (safe != nullptr)
                                    safe->handleGenerateMenuResult (itemId);
                            });
    }

    void PresetBar::handleGenerateMenuResult (int itemId)
    {
        // lastRequest is passed in to be updated before onGenerate reads it; a result answered
        // with false generates nothing.
        if (applyGenerateMenuResult (itemId, lastRequest) && onGenerate)
            onGenerate (lastRequest.genre, lastRequest.category);
    }
}
