/*
 * Draws the rows of the preset and genre lists straight from the values passed in, keeping no
 * state between calls. A preset row is laid out from an inner width and height: the favourite star
 * and name start at fixed offsets, the genre, rating stars and category pill at fractions of the
 * inner width, and the play button and user mark are measured from the right edge. Later shapes
 * cover earlier ones, so the background has to come first.
 */
#include "ui/views/PresetRowPainter.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        juce::Path star (juce::Point<float> centre, float innerRadius, float outerRadius)
        {
            juce::Path path;
            path.addStar (centre, 5, innerRadius, outerRadius);   // first point upwards
            return path;
        }
    }

    void paintPresetRow (juce::Graphics& g, const PresetEntry& entry, const PresetRowLook& look, int width, int height)
    {
        // The margins leave 3 pixels at each side and 2 above and below. Clamping at zero keeps
        // the background from getting a negative size in a tiny row. At width 906 and height 34,
        // iw is 900, ih is 30 and cy, the row's middle, is 17.
        const float iw = (float) juce::jmax (0, width - 6);
        const float ih = (float) juce::jmax (0, height - 4);
        const float cy = ih / 2.0f + 2.0f;

        // The cast selects the 0 to 255 overload of withAlpha; the float one expects 0 to 1.
        g.setColour (look.current ? colours::cyan.withAlpha ((juce::uint8) 0x2E)
                                  : juce::Colours::white.withAlpha ((juce::uint8) (look.evenRow ? 0x09 : 0x04)));
        g.fillRoundedRectangle (3.0f, 2.0f, iw, ih, 5.0f);

        if (look.current)
        {
            juce::Path bar;
            bar.startNewSubPath (5.0f, 6.0f);
            bar.lineTo (5.0f, ih - 2.0f);
            glowStroke (g, bar, colours::cyan, 2.0f, 1.0f);
        }

        // Spans x 10.5 to 25.5, inside the zone up to 29 that presetRowHitAt gives to the
        // favourite toggle; keep the two together.
        const auto favouriteStar = star ({ 18.0f, cy }, 3.2f, 7.5f);
        if (look.favourite)
        {
            g.setColour (juce::Colour (0xFFFFD24D));
            g.fillPath (favouriteStar);
        }
        else
        {
            g.setColour (colours::dim.withAlpha ((juce::uint8) 0x80));
            g.strokePath (favouriteStar, juce::PathStrokeType (1.0f));
        }

        g.setColour (look.current || look.selected ? juce::Colours::white : colours::text);
        g.setFont (font (14.0f, look.current));
        // With iw 900 the name fills 35 to 341 and the genre 354 to 534, so a long name ends in an
        // ellipsis before it reaches the genre.
        g.drawText (entry.name, juce::Rectangle<float> (35.0f, 2.0f, 0.34f * iw, ih), juce::Justification::centredLeft, true);

        g.setColour (colours::dim.brighter (0.3f));
        g.setFont (font (12.0f, false));
        g.drawText (entry.genre, juce::Rectangle<float> (0.39f * iw + 3.0f, 2.0f, 0.2f * iw, ih), juce::Justification::centredLeft, true);

        for (int i = 0; i < 5; ++i)
        {
            const auto ratingStar = star ({ 0.6f * iw + 11.0f + 16.0f * (float) i, cy }, 2.4f, 5.6f);
            // A rating of 3 fills stars 0, 1 and 2 and outlines the other two. The 16-pixel pitch
            // is also the divisor presetRowHitAt uses to turn a click into a rating.
            if (look.rating > i)
            {
                g.setColour (colours::cyan);
                g.fillPath (ratingStar);
            }
            else
            {
                g.setColour (colours::dim.withAlpha ((juce::uint8) 0x59));
                g.strokePath (ratingStar, juce::PathStrokeType (0.8f));
            }
        }

        g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x26));
        g.fillRoundedRectangle (iw - 115.0f, cy - 9.0f, 26.0f, 18.0f, 9.0f);
        juce::Path play;
        play.addTriangle (iw - 105.0f, cy - 5.0f, iw - 105.0f, cy + 5.0f, iw - 97.0f, cy);
        g.setColour (colours::cyan);
        g.fillPath (play);

        // Starting at 7 with height ih - 10 centres the pill on cy: for ih 30 it runs from 7 to
        // 27. With iw 900 it covers 678 to 762, left of the play button at 785 to 811.
        const juce::Rectangle<float> pill (0.75f * iw + 3.0f, 7.0f, 84.0f, juce::jmax (0.0f, ih - 10.0f));
        g.setColour (colours::violet.withAlpha ((juce::uint8) 0x2E));
        g.fillRoundedRectangle (pill, pill.getHeight() / 2.0f);
        g.setColour (colours::violet.brighter (0.4f));
        drawSpacedText (g, entry.category, pill, juce::Justification::centred, 9.0f, 0.15f, true);

        if (! entry.factory)
        {
            g.setColour (colours::lime);
            g.setFont (mono (10.0f));
            g.drawText ("USER", juce::Rectangle<float> (3.0f, 2.0f, juce::jmax (0.0f, iw - 12.0f), ih),
                        juce::Justification::centredRight, false);
        }
    }

    void paintGenreRow (juce::Graphics& g, const juce::String& genre, bool selected, int width, int height)
    {
        const float rowHeight = (float) juce::jmax (0, height - 4);

        if (selected)
        {
            g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x29));
            g.fillRoundedRectangle (4.0f, 2.0f, (float) juce::jmax (0, width - 8), rowHeight, 5.0f);
            g.setColour (colours::cyan);
            // The accent bar goes over the tint, so it must be filled second; the text starts at
            // 16 to clear it.
            g.fillRoundedRectangle (4.0f, 2.0f, 3.0f, rowHeight, 1.5f);
        }

        g.setColour (selected ? juce::Colours::white : colours::text.withAlpha ((juce::uint8) 0xCC));
        g.setFont (font (13.0f, selected));
        g.drawText (genre, juce::Rectangle<float> (16.0f, 2.0f, (float) juce::jmax (0, width - 20), rowHeight),
                    juce::Justification::centredLeft, true);
    }
}
