/*
 * Paints the current wavetable frame between its dimmed neighbours and lets the mouse redraw it.
 * Each mouse event draws a straight segment from lastPoint to the new position, straight into the
 * editor's table, and repaints only this view. Releasing the button calls the editor's commit,
 * which ends the stroke.
 */
#include "ui/views/WavetableEditor.h"

#include "engine/wavetable/Wavetable.h"
#include "ui/views/WavetableViewGeometry.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        /** 513 points across the view: every fourth sample, then the last one at the right edge. */
        juce::Path framePath (const std::vector<float>& samples, float w, float h)
        {
            juce::Path path;
            // A path stores three floats for each point: a marker, x and y.
            path.preallocateSpace (3 * 514);
            path.startNewSubPath (0.0f, h / 2.0f - 0.45f * h * samples[0]);

            for (int j = 1; j < 512; ++j)
                path.lineTo ((float) j * w / 512.0f, h / 2.0f - 0.45f * h * samples[(size_t) (4 * j)]);

            // The loop stops at sample 2044, so the last segment goes to sample 2047 to end
            // exactly on the right edge.
            path.lineTo (w, h / 2.0f - 0.45f * h * samples[(size_t) tvl::kFrameSize - 1]);
            return path;
        }
    }

    using Wave = WavetableEditor::Wave;

    void Wave::paint (juce::Graphics& g)
    {
        const float w = (float) getWidth(), h = (float) getHeight();
        drawDisplayFrame (g, getLocalBounds().toFloat());

        g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x26));
        g.fillRect (0, getHeight() / 2, getWidth(), 1);

        const auto& frames = editor.table.frames;
        const int current = editor.currentFrame;

        // With no valid current frame the view keeps just its background and centre line.
        if (current < 0 || current >= (int) frames.size())
            return;

        // The neighbours go first, so that the current frame's glow lies over them.
        g.setColour (colours::violet.withAlpha ((juce::uint8) 0x4C));

        if (current > 0)
            g.strokePath (framePath (frames[(size_t) current - 1], w, h), juce::PathStrokeType (1.0f));

        if (current + 1 < (int) frames.size())
            g.strokePath (framePath (frames[(size_t) current + 1], w, h), juce::PathStrokeType (1.0f));

        glowStroke (g, framePath (frames[(size_t) current], w, h), colours::cyan, 1.6f, 1.0f);
    }

    void Wave::mouseDown (const juce::MouseEvent& e)
    {
        // Starting the segment at its own end makes a plain click set one sample, with no line
        // from where the previous stroke ended.
        lastPoint = e.position;
        draw (e.position);
    }

    void Wave::mouseDrag (const juce::MouseEvent& e)
    {
        draw (e.position);
    }

    void Wave::mouseUp (const juce::MouseEvent&)
    {
        // The stroke sounds, and the strip and bars follow, only once it is complete.
        editor.commit();
    }

    void Wave::draw (juce::Point<float> p)
    {
        tableview::drawStroke (editor.table.frames[(size_t) editor.currentFrame], lastPoint, p,
                               (float) getWidth(), (float) getHeight());
        // The next drag event continues from here, which joins the segments into one stroke.
        lastPoint = p;
        repaint();
    }
}
