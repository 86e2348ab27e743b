#pragma once

#include "processor/HeldNotes.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace ui
{
    /** Most notes the resonator display names. */
    inline constexpr int kMaxShownNotes = 4;

    /** What the resonator display shows; equal views draw equal pixels. */
    struct ResonatorView
    {
        bool on = false;
        int count = 0;                              ///< held notes, 0..8
        std::array<int, kMaxShownNotes> notes {};   ///< the newest min(count, 4), MIDI 0..127

        bool operator== (const ResonatorView&) const = default;
    };

    /** The view of the resonator's switch (plain value) and the held notes the audio thread
        publishes. Notes outside 0..127 are clamped, so a wild value never names a note that
        does not exist. */
    ResonatorView makeResonatorView (float on, const HeldNotes& held) noexcept;

    /** The name of a shown note: sharps and octave, middle C (60) is "C4". */
    juce::String resonatorNoteName (int note);

    /** Every pixel paintResonatorNotes may touch for box: the box and its frame's antialiased edge. */
    juce::Rectangle<int> resonatorNotesRegion (juce::Rectangle<int> box) noexcept;

    /** Draws the display frame in box and the notes in it, four lines at most, or "PLAY NOTES"
        when none is held; magenta while the resonator is on, else dim. */
    void paintResonatorNotes (juce::Graphics& g, juce::Rectangle<float> box, const ResonatorView& view);
}
