#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** Paints the main view's background in its own w x h design space: the dark gradient, three
        coloured glows, 240 stars from the fixed seed 42 (the same pattern every time), the grid
        below the header, the modulation hint and the hairline under the tabs. */
    void paintMainBackground (juce::Graphics& g, float w, float h);
}
