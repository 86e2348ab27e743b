/*
 * Lists the table's frames as rows and turns clicks and wheel moves into selection and scrolling.
 * scroll is the index of the topmost row; painting and hit testing both count from it, so they
 * have to agree on the row height. A selection goes through the editor's selectFrame, which
 * refreshes all views.
 */
#include "ui/views/WavetableEditor.h"

#include "engine/wavetable/Wavetable.h"
#include "ui/views/WavetableViewGeometry.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    using Strip = WavetableEditor::Strip;

    void Strip::paint (juce::Graphics& g)
    {
        drawDisplayFrame (g, getLocalBounds().toFloat());

        const auto& frames = editor.table.frames;
        const float w = (float) getWidth();

        for (int frame = scroll; frame < (int) frames.size(); ++frame)
        {
            // With scroll at 3, frame 5 is drawn two rows down. A row that is only partly visible
            // is still drawn.
            const int y0 = (frame - scroll) * tableview::stripRowHeight;

            if (y0 >= getHeight())
                break;

            const bool current = frame == editor.currentFrame;
            const auto& samples = frames[(size_t) frame];

            g.setColour (current ? colours::cyan.withAlpha ((juce::uint8) 0x2E) : juce::Colours::white.withAlpha ((juce::uint8) 0x08));
            g.fillRoundedRectangle ({ 4.0f, (float) y0 + 4.0f, w - 8.0f, 40.0f }, 4.0f);

            juce::Path thumbnail;

            for (int i = 0; i <= 64; ++i)
            {
                // 65 points sample the frame evenly: i = 32 reads sample 1023 and i = 64 reads
                // 2047, the last one. A sample of 1 or -1 lies 16 pixels from the row's centre
                // line, inside the 40-pixel box.
                const juce::Point<float> point { 28.0f + (float) i * (w - 36.0f) / 64.0f,
                                                 (float) y0 + 24.0f - 16.0f * samples[(size_t) (2047 * i / 64)] };
                if (i == 0)
                    thumbnail.startNewSubPath (point);
                else
                    thumbnail.lineTo (point);
            }

            g.setColour (current ? colours::cyan : colours::violet.withAlpha ((juce::uint8) 0xB2));
            g.strokePath (thumbnail, juce::PathStrokeType (1.0f));

            g.setColour (colours::dim);
            g.setFont (mono (9.0f));
            g.drawText (juce::String (frame + 1), juce::Rectangle<float> (4.0f, (float) y0 + 4.0f, 22.0f, 40.0f),
                        juce::Justification::centred, false);
        }
    }

    void Strip::mouseDown (const juce::MouseEvent& e)
    {
        const int frame = tableview::stripFrameAt (e.y, scroll);

        // A click below the last row gives an index past the end, which has to be dropped because
        // selectFrame would turn it into the last frame.
        if (frame >= 0 && frame < (int) editor.table.frames.size())
            editor.selectFrame (frame);
    }

    void Strip::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
    {
        scroll = tableview::scrolledStrip (scroll, wheel.deltaY, (int) editor.table.frames.size(), getHeight());
        // Scrolling changes neither the selection nor the table, so only the strip is redrawn.
        repaint();
    }
}
