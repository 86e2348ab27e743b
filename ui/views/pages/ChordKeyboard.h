#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace ui
{
    /** How the chord view marks one key of its keyboard. */
    enum class KeyMark { none, lit, inScale };

    /** The marks of the 36 keys of a three-octave keyboard, from its first note up. */
    using KeyMarks = std::array<KeyMark, 36>;

    /**
        Draws the chord view's three-octave keyboard starting at firstNote (a C) across a view
        of viewWidth, from y = top, keyHeight high: 21 white keys between x = 12 and
        viewWidth - 12, then the black keys over them, each key with its mark. Lit keys are
        cyan (white) or magenta (black) while chord memory is on, else dim.
    */
    void drawChordKeyboard (juce::Graphics& g, float viewWidth, int firstNote, float top, float keyHeight,
                            bool chordMemoryOn, const KeyMarks& marks);
}
