/*
 * Turns the held notes into a plain view that can be compared, clamping them there, so that
 * painting works from the view alone and names its notes without checking them again.
 */
#include "ui/views/pages/ResonatorNotes.h"

#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ui
{
    ResonatorView makeResonatorView (float on, const HeldNotes& held) noexcept
    {
        ResonatorView view;
        view.on = on > 0.5f;
        // Kept uncapped, so it can exceed kMaxShownNotes; a loop over notes must cap it, as the
        // one below does.
        view.count = held.count;

        for (int i = 0; i < juce::jmin (view.count, kMaxShownNotes); ++i)
            view.notes[(size_t) i] = juce::jlimit (0, 127, held.notes[(size_t) i]);

        return view;
    }

    juce::String resonatorNoteName (int note)
    {
        return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
    }

    juce::Rectangle<int> resonatorNotesRegion (juce::Rectangle<int> box) noexcept
    {
        return box.expanded (1);
    }

    void paintResonatorNotes (juce::Graphics& g, juce::Rectangle<float> box, const ResonatorView& view)
    {
        drawDisplayFrame (g, box);
        g.setColour (view.on ? colours::magenta : colours::dim);

        if (view.count == 0)
        {
            g.setFont (mono (9.0f));
            g.drawText ("PLAY NOTES", box, juce::Justification::centred, false);
            return;
        }

        g.setFont (mono (11.0f));
        // Four pixels stay free above and below: a box 60 high gives (60 - 8) / 4 = 13 per line,
        // and one under 8 high gives 0.
        const auto lineH = juce::jmax (0.0f, (box.getHeight() - 8.0f) / (float) kMaxShownNotes);

        for (int i = 0; i < juce::jmin (view.count, kMaxShownNotes); ++i)
            g.drawText (resonatorNoteName (view.notes[(size_t) i]),
                        juce::Rectangle<float> (box.getX() + 6.0f, box.getY() + 4.0f + (float) i * lineH, 74.0f, lineH),
                        juce::Justification::centredLeft, false);
    }
}
