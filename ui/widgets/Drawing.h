#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

/** The drawing vocabulary every editor component shares. Each helper draws into g and leaves
    its colour or fill changed; callers set their own before drawing further. Message thread. */
namespace ui
{
    /** Draws text in capitals into area in font (size, bold) with tracking as extra kerning
        (0.3 adds three tenths of the height between letters), in g's colour, without ellipsis;
        text wider than area is narrowed to fit. The font stays set on g. */
    void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                         juce::Justification justification, float size, float tracking, bool bold);

    /** A translucent panel: gradient body, accent-to-magenta outline, top highlight (only when
        the panel is 20 or more wide) and four corner brackets in accent. */
    void glassPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent);

    /** Strokes path as a neon line of core width width in five passes, wide and faint first;
        glow (0.6 to 1.3 in use) scales every pass's alpha. colour's own alpha is ignored. */
    void glowStroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float glow);

    /** One of glowStroke's passes: its colour at its own alpha, and its width. */
    struct GlowPass
    {
        juce::Colour colour;
        float width;
    };

    /** glowStroke's five passes for colour, width and glow, wide and faint first. */
    std::array<GlowPass, 5> glowPasses (juce::Colour colour, float width, float glow);

    /** The common background of every plot: a dark rounded body, a 24-pixel grid and a faint
        outline. */
    void drawDisplayFrame (juce::Graphics& g, juce::Rectangle<float> area);

    /** Draws image through transform, as drawImageTransformed does, but reads only the part
        of the image that lands under the clip: the same pixels where the transform moves the
        image by whole pixels on the screen; a filtered draw may differ by a level, its
        fixed-point steps starting from the part's corner. */
    void drawImageUnderClip (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform);
}
