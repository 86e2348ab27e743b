/*
 * Draws a filter's response with its cutoff and resonance handle, and turns presses and drags into
 * parameter changes. The parameters are the only source of what is drawn: a drag writes them
 * through the host, and paint reads them back through currentCurve(). The tick compares them with
 * what it saw last and asks for a repaint when they differ. FilterPlot supplies the mapping for
 * both drawing and dragging, so the handle lands under the pointer wherever the pointer is within
 * range.
 */
#include "ui/widgets/FilterDisplay.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/ModAmount.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"

#include <cmath>

namespace ui
{
    namespace
    {
        // The rate an audio device most likely opens at, until the processor has run.
        constexpr float rateBeforePrepare = 48000.0f;

        void drawFrequencyMarks (juce::Graphics& g, const FilterPlot& plot)
        {
            struct Mark { float hz; const char* text; };

            for (const auto& mark : { Mark { 100.0f, "100" }, Mark { 1000.0f, "1k" }, Mark { 10000.0f, "10k" } })
            {
                // Cut to a whole pixel so that the line, one pixel wide, stays sharp; the label is
                // placed from the same column.
                const auto column = (int) plot.xForHz (mark.hz);
                g.setColour (colours::cyan.withAlpha ((juce::uint8) 0x14));
                g.fillRect (juce::Rectangle<float> ((float) column, 10.0f, 1.0f, plot.height));
                g.setColour (colours::dim.withAlpha ((juce::uint8) 0xB2));
                g.setFont (mono (9.0f));
                g.drawText (mark.text, juce::Rectangle<int> (column + 3, (int) plot.bottom - 12, 30, 12),
                            juce::Justification::centredLeft, true);
            }
        }

        void drawHandle (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
        {
            // The gradient is radial and its second point lies 14 from the centre, the radius of
            // the 28 pixel disc, so the halo has faded out completely at its rim.
            g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x8C), centre,
                                                     colour.withAlpha ((juce::uint8) 0), centre.translated (14.0f, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (28.0f, 28.0f).withCentre (centre));
            g.setColour (colour);
            g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (centre));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
            g.fillEllipse (juce::Rectangle<float> (3.5f, 3.5f).withCentre (centre));
        }
    }

    FilterDisplay::FilterDisplay (TonvaleProcessor& p, int filterIndex)
        : processor (p),
          filter (filterIndex),
          routings (p.apvts)
    {
        jassert (filter >= 0 && filter < tvl::kNumFilters);

        // The raw value pointers are looked up by ID once here, so that ticks and paints only load
        // atomics. value() indexes this array by the same member numbers.
        for (int member = 0; member < tvl::FilterParam::count; ++member)
            values[(size_t) member] = processor.apvts.getRawParameterValue (paramIdOf (tvl::filterParam (filter, member)));

        cutoffParameter = processor.apvts.getParameter (paramIdOf (tvl::filterParam (filter, tvl::FilterParam::cutoff)));
        resonanceParameter = processor.apvts.getParameter (paramIdOf (tvl::filterParam (filter, tvl::FilterParam::reso)));
        setMouseCursor (juce::MouseCursor::CrosshairCursor);
    }

    FilterDisplay::~FilterDisplay() = default;

    float FilterDisplay::cutoffModulation (int& count) const
    {
        // Summed from the parameter tree at each paint and not taken from shownModulation, which
        // holds only what the last tick saw.
        return modAmountFor (processor.apvts, tvl::filterParam (filter, tvl::FilterParam::cutoff), count);
    }

    float FilterDisplay::sampleRate() const noexcept
    {
        // The processor reports 0 until it has been prepared, and a filter response cannot be
        // worked out at that rate.
        const auto rate = processor.getSampleRate();
        return rate > 0.0 ? (float) rate : rateBeforePrepare;
    }

    FilterCurve FilterDisplay::currentCurve() const noexcept
    {
        // The raw values are plain floats even for switches and choices: on counts from above 0.5,
        // and the type is cut to its whole index.
        return { value (tvl::FilterParam::on) > 0.5f,
                 { .type = (tvl::FilterType) (int) value (tvl::FilterParam::type),
                   .cutoffHz = value (tvl::FilterParam::cutoff),
                   .resonance = value (tvl::FilterParam::reso),
                   .mix = value (tvl::FilterParam::mix),
                   .sampleRate = sampleRate() } };
    }

    void FilterDisplay::timerCallback()
    {
        // Raw loads only; the routings to the cutoff are summed again only when a slot changed.
        bool changed = false;

        if (routings.refresh())
        {
            int count = 0;
            const auto amount = routings.amountFor (tvl::filterParam (filter, tvl::FilterParam::cutoff), count);
            // This assigns changed and does not combine it, so it has to stay ahead of the checks
            // below, which add to it.
            changed = ! (amount == shownModulation) || count != shownRoutes;
            shownModulation = amount;
            shownRoutes = count;
        }

        // The loop runs to the end even after a change is found, because each value must be
        // stored; one left out would cause another repaint at the next tick.
        for (size_t member = 0; member < shownValues.size(); ++member)
        {
            const auto now = value ((int) member);

            // A value that is not a number never equals the last one, so it always repaints.
            changed = changed || ! (now == shownValues[member]);
            shownValues[member] = now;
        }

        const auto rate = sampleRate();
        // shownSampleRate starts at 0, which sampleRate() does not return, so the first tick
        // repaints whatever the parameters hold.
        changed = changed || rate != shownSampleRate;
        shownSampleRate = rate;

        if (changed)
            repaint();
    }

    void FilterDisplay::paint (juce::Graphics& g)
    {
        drawDisplayFrame (g, getLocalBounds().toFloat());
        const auto plot = FilterPlot::forSize (getWidth(), getHeight());

        // The frame is drawn at any size, but a plot with no width or no height leaves nothing to
        // map onto.
        if (plot.isEmpty())
            return;

        drawFrequencyMarks (g, plot);

        const auto curve = currentCurve();
        const bool on = curve.on;
        const float cutoff = curve.settings.cutoffHz;
        const float resonance = curve.settings.resonance;

        int numRoutes = 0;
        const float modulation = cutoffModulation (numRoutes);

        if (on && numRoutes > 0)
        {
            const auto& spec = tvl::paramSpecs()[(size_t) tvl::filterParam (filter, tvl::FilterParam::cutoff)];
            // The amount is added on the parameter's normalised scale, not in Hz, so the same
            // amount can span a different number of Hz at another cutoff.
            const float target = spec.fromNormalised (spec.toNormalised (cutoff) + modulation);
            // A negative amount puts the target left of the cutoff; sorting the two ends keeps the
            // width of the band from going negative.
            const float from = plot.xForHz (juce::jmin (cutoff, target)), to = plot.xForHz (juce::jmax (cutoff, target));
            g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x1F));
            g.fillRect (juce::Rectangle<float> (from, 10.0f, to - from, plot.height));
        }

        juce::Path line;

        for (int i = 0; i < kFilterCurvePoints; ++i)
        {
            // Even steps in x match the even steps on the log scale in hzAtPoint(): point 0 lies
            // at the left edge, point 220 at the right. Changing one spacing alone would shift the
            // curve against the frequency marks.
            const float x = 8.0f + (float) i * plot.width / (float) (kFilterCurvePoints - 1);
            const float y = plot.curveY (i, curve);

            if (i == 0)
                line.startNewSubPath (x, y);
            else
                line.lineTo (x, y);
        }

        // A copy is closed along the bottom for the fill, so that the line stroked later has no
        // sides or base.
        auto area = line;
        area.lineTo (8.0f + plot.width, plot.bottom);
        area.lineTo (8.0f, plot.bottom);
        area.closeSubPath();
        g.setGradientFill (juce::ColourGradient (colours::violet.withAlpha ((juce::uint8) (on ? 0x59 : 0x14)), 8.0f, 10.0f,
                                                 colours::cyan.withAlpha ((juce::uint8) 0x05), 8.0f, plot.bottom, false));
        g.fillPath (area);

        // While the filter is off the curve is flat at 0 dB; it gets a thin dim line and neither
        // glow nor handle.
        if (! on)
        {
            g.setColour (colours::dim);
            g.strokePath (line, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            return;
        }

        glowStroke (g, line, colours::cyan, 1.6f, dragging ? 1.3f : 1.0f);
        // The handle marks the cutoff parameter itself, without modulation, so it sits at one end
        // of the band.
        drawHandle (g, { plot.xForHz (cutoff), plot.yForResonance (resonance) }, dragging ? colours::magenta : colours::cyan);
    }

    void FilterDisplay::mouseDown (const juce::MouseEvent& e)
    {
        dragging = true;
        // Both gestures open before the first value is written, and mouseUp() closes them. The
        // press then counts as a first drag step, so the handle jumps to the pointer without
        // waiting for a move.
        cutoffParameter->beginChangeGesture();
        resonanceParameter->beginChangeGesture();
        mouseDrag (e);
    }

    void FilterDisplay::mouseDrag (const juce::MouseEvent& e)
    {
        // The present values go in as well, because an axis that has no extent hands its value
        // back unchanged.
        const auto handle = handleForPointer (getWidth(), getHeight(), e.position.x, e.position.y,
                                              { value (tvl::FilterParam::cutoff), value (tvl::FilterParam::reso) });
        // The host takes values from 0 to 1, while the handle holds plain Hz and resonance.
        cutoffParameter->setValueNotifyingHost (cutoffParameter->convertTo0to1 (handle.cutoffHz));
        resonanceParameter->setValueNotifyingHost (resonanceParameter->convertTo0to1 (handle.resonance));
        repaint();
    }

    void FilterDisplay::mouseUp (const juce::MouseEvent&)
    {
        dragging = false;
        cutoffParameter->endChangeGesture();
        resonanceParameter->endChangeGesture();
        // Letting go changes no parameter, so the tick would not notice it; this repaint takes the
        // drag colours away.
        repaint();
    }
}
