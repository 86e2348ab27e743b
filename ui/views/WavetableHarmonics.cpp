/*
 * Shows the current frame's harmonics as bars and turns mouse strokes on them into a new waveform.
 * Pressing and dragging change only bars; the release rebuilds the frame and commits it, after
 * which the editor measures bars again from the result.
 */
#include "ui/views/WavetableEditor.h"

#include "engine/wavetable/WavetableEditing.h"
#include "ui/views/WavetableViewGeometry.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

#include <algorithm>
#include <cmath>

namespace ui
{
    using Harmonics = WavetableEditor::Harmonics;

    void Harmonics::paint (juce::Graphics& g)
    {
        const float w = (float) getWidth(), h = (float) getHeight();
        drawDisplayFrame (g, getLocalBounds().toFloat());

        // The floor avoids a division by zero when every bar is 0. With a peak of 0.8, a bar of
        // 0.2 is drawn at sqrt (0.25), half the full height.
        const float peak = std::max (1.0e-6f, *std::max_element (bars.begin(), bars.end()));
        const float bw = tableview::barWidth (w);
        const float fullHeight = tableview::barsHeight (h);

        for (int i = 0; i < (int) bars.size(); ++i)
        {
            // The square root lifts weak harmonics into sight; the tallest bar reaches the top
            // of the bars' field, just below the label.
            const float height = fullHeight * std::sqrt (bars[(size_t) i] / peak);
            g.setColour (colours::cyan.interpolatedWith (colours::magenta, (float) i / 64.0f).withAlpha ((juce::uint8) 0xCC));
            g.fillRect (juce::Rectangle<float> (4.0f + (float) i * bw, h - 4.0f - height, bw - 2.0f, height));
        }

        g.setColour (colours::dim);
        g.setFont (mono (9.0f));
        g.drawText ("HARMONICS 1-64", juce::Rectangle<float> (6.0f, 3.0f, std::max (w - 12.0f, 0.0f), std::max (h - 6.0f, 0.0f)),
                    juce::Justification::topLeft, true);
    }

    void Harmonics::setBarAt (juce::Point<float> p)
    {
        const float w = (float) getWidth(), h = (float) getHeight();
        // The frame itself is not touched, so the wave and the sound stay as they are until the
        // button goes up.
        tableview::setBar (bars, tableview::barAt (p.x, w), tableview::barLevelAt (p.y, h));
        repaint();
    }

    void Harmonics::mouseDown (const juce::MouseEvent& e)
    {
        setBarAt (e.position);
    }

    void Harmonics::mouseDrag (const juce::MouseEvent& e)
    {
        setBarAt (e.position);
    }

    void Harmonics::mouseUp (const juce::MouseEvent&)
    {
        // The whole frame is replaced, even after a single click: content above harmonic 64 and
        // the old phases are not kept.
        editor.table.frames[(size_t) editor.currentFrame] = tvl::wtimport::fromHarmonics (bars);
        editor.commit();
    }
}
