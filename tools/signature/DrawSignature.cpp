// Draws the header's signature mark, the program's name in white over a rising wave on a
// transparent 1088 x 428 canvas, and writes it as PNG. Only its alpha is ever used.
// Usage: tvl_draw_signature OUT.png

#include "ui/widgets/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
    constexpr int width = 1088;
    constexpr int height = 428;

    juce::Path lettering()
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (ui::font (300.0f, true), "QUENVAR", 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);

        // A forward lean reads as motion at the small size the header shows.
        path.applyTransform (juce::AffineTransform::shear (-0.16f, 0.0f));
        const juce::Rectangle<float> area (36.0f, 24.0f, (float) width - 72.0f, 270.0f);
        path.applyTransform (path.getTransformToScaleToFit (area, false));
        return path;
    }

    juce::Path wave()
    {
        // One sweep that grows from a whisper into a full cycle, like a table being scanned.
        juce::Path path;
        const float left = 40.0f, right = (float) width - 40.0f, centre = 362.0f;

        for (int i = 0; i <= 400; ++i)
        {
            const auto t = (float) i / 400.0f;
            const auto x = left + t * (right - left);
            const auto y = centre - 40.0f * t * t * std::sin (juce::MathConstants<float>::twoPi * 3.5f * t);
            if (i == 0)
                path.startNewSubPath (x, y);
            else
                path.lineTo (x, y);
        }

        return path;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (lettering());
        g.strokePath (wave(), juce::PathStrokeType (16.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    out.deleteFile();
    juce::FileOutputStream stream (out);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
    {
        std::fprintf (stderr, "could not write %s\n", argv[1]);
        return 1;
    }

    return 0;
}
