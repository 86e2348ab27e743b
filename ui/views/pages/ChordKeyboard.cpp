/*
 * Draws a piano keyboard from firstNote upwards and marks each key as lit, in scale or plain. A
 * first pass counts white keys to find each key's horizontal place. The white keys are then drawn
 * before the black ones, which overlap them and must end up on top.
 */
#include "ui/views/pages/ChordKeyboard.h"

#include "ui/widgets/Palette.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ui
{
    void drawChordKeyboard (juce::Graphics& g, float viewWidth, int firstNote, float top, float keyHeight,
                            bool on, const KeyMarks& marks)
    {
        // Margins of 12 pixels on both sides, then 21 white keys, which is three octaves. A view
        // 444 wide gives keys of 20.
        const float whiteW = juce::jmax (viewWidth - 24.0f, 0.0f) / 21.0f;

        // A white key's place is its count of white keys before it; a black key sits on the
        // edge after that many.
        std::array<int, std::tuple_size_v<KeyMarks>> whitesBefore {};
        // Starting from a C, the counts run 0 for C, 1 for C sharp, 1 for D and 2 for D sharp.
        for (int k = 0, whites = 0; k < (int) marks.size(); ++k)
        {
            whitesBefore[(size_t) k] = whites;
            whites += juce::MidiMessage::isMidiNoteBlack (firstNote + k) ? 0 : 1;
        }

        for (int k = 0; k < (int) marks.size(); ++k)
        {
            if (juce::MidiMessage::isMidiNoteBlack (firstNote + k))
                continue;

            const float x = 12.0f + (float) whitesBefore[(size_t) k] * whiteW;
            g.setColour (juce::Colour (0xFF151A2E));
            g.fillRoundedRectangle (x, top, whiteW - 2.0f, keyHeight, 3.0f);

            if (marks[(size_t) k] == KeyMark::lit)
            {
                // A lit key turns dim instead of coloured when on is false, so the chord's shape
                // can still be read.
                g.setColour ((on ? colours::cyan : colours::dim).withAlpha ((juce::uint8) 0xCC));
                // Only the lower 40 % is filled, because black keys cover the upper 60 %.
                g.fillRoundedRectangle (x, top + 0.6f * keyHeight, whiteW - 2.0f, 0.4f * keyHeight, 3.0f);
            }
            else if (marks[(size_t) k] == KeyMark::inScale)
            {
                g.setColour (colours::violet.withAlpha ((juce::uint8) 0xB2));
                g.fillEllipse (x + (whiteW - 2.0f) / 2.0f - 2.5f, top + keyHeight - 10.0f, 5.0f, 5.0f);
            }
        }

        const float bw = 0.62f * whiteW, bh = 0.6f * keyHeight;

        for (int k = 0; k < (int) marks.size(); ++k)
        {
            if (! juce::MidiMessage::isMidiNoteBlack (firstNote + k))
                continue;

            // Shifting left by about half the black key's width centres it on the edge between two
            // white keys. With 20 pixel keys, the C sharp after a first C spans 25.6 to 38 around
            // the edge at 32.
            const float bx = 12.0f + (float) whitesBefore[(size_t) k] * whiteW - 0.32f * whiteW;
            g.setColour (juce::Colour (0xFF020308));
            g.fillRoundedRectangle (bx, top, bw, bh, 2.5f);

            if (marks[(size_t) k] == KeyMark::lit)
            {
                g.setColour ((on ? colours::magenta : colours::dim).withAlpha ((juce::uint8) 0xE6));
                // The inset leaves a dark rim, so a lit black key stands out from its neighbours.
                g.fillRoundedRectangle (bx + 2.0f, top + 2.0f, juce::jmax (bw - 4.0f, 0.0f), juce::jmax (bh - 4.0f, 0.0f), 2.0f);
            }
            else if (marks[(size_t) k] == KeyMark::inScale)
            {
                g.setColour (colours::violet.withAlpha ((juce::uint8) 0xCC));
                g.fillEllipse (bx + bw / 2.0f - 2.0f, top + bh - 9.0f, 4.0f, 4.0f);
            }
        }
    }
}
