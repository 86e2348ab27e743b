#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** Fills area of fine (RGB) from coarse (RGB), one coarse pixel per cellSize x cellSize of
        fine's pixels from fine's origin, with bilinear filtering: each fine pixel takes coarse
        at the pixel's centre, and coarse's border pixels extend past it. Writes nothing
        outside area. Allocates two small tables; any thread, one image pair at a time. */
    void enlargeBilinear (const juce::Image& coarse, juce::Image& fine, float cellSize, juce::Rectangle<int> area);
}
