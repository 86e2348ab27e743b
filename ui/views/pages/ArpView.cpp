/*
 * Samples the processor's held notes on a tick, feeds them to the trail and draws the trail as a
 * piano roll. Two timers share timerCallback: the 33 ms one lives as long as the view and does the
 * work only while the 16 ms one is absent. Each pass ends by deciding whether the fast one should
 * exist. What paint shows comes from the trail, glowing and arpOnShown, all set by the tick, so a
 * repaint is asked for exactly when one of them changes the picture.
 */
#include "ui/views/pages/ArpView.h"

#include "params/ParamBlocks.h"
#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

#include <algorithm>

namespace ui
{
    namespace
    {
        constexpr float stepsShown = (float) ArpTrail::maxSteps;

        // Looks the parameter up by the id at paramIndex. The result is dereferenced at once, so
        // the id must be registered with the processor. The reference lets each tick read the
        // value without another lookup.
        std::atomic<float>& rawValue (TonvaleProcessor& processor, int paramIndex)
        {
            return *processor.apvts.getRawParameterValue (juce::String::fromUTF8 (tvl::paramSpecs()[(size_t) paramIndex].id.c_str()));
        }
    }

    ArpView::ArpView (TonvaleProcessor& p)
        : processor (p),
          arpOn (rawValue (p, tvl::arpParam (tvl::ArpParam::on)))
    {
        // Gives the first paint the right hint even before a tick has run.
        arpOnShown = arpOn.load (std::memory_order_relaxed) > 0.5f;
    }

    void ArpView::timerCallback()
    {
        constexpr auto relaxed = std::memory_order_relaxed;
        // The count and the notes are separate atomics, so the count is limited to the array's
        // size before anything relies on it.
        const int count = juce::jlimit (0, (int) processor.heldNotes.size(), processor.heldNoteCount.load (relaxed));
        // Slot 0 is taken as the most recently started note.
        const int newest = count > 0 ? processor.heldNotes[0].load (relaxed) : -1;

        // Must run on silent ticks too: a count of 0 resets the trail's last note, so that the
        // same key struck again adds a step.
        bool changed = trail.observe (count, newest);
        const bool empty = trail.getNotes().empty();

        const bool glow = count > 0 && ! empty;
        changed |= glow != glowing;
        glowing = glow;

        // The switch affects only the hint, so once the trail has a step, turning the arpeggiator
        // on or off causes no repaint.
        if (empty)
        {
            const bool on = arpOn.load (relaxed) > 0.5f;
            changed |= on != arpOnShown;
            arpOnShown = on;
        }

        if (changed)
            repaint();

        // Comes after observe, because it reads the last note that observe has just stored.
        followFastTick();
    }

    void ArpView::watchTimerCallback()
    {
        // The fast tick is already sampling; a second pass here would be wasted.
        if (fastTick.has_value())
            return;

        timerCallback();
    }

    void ArpView::followFastTick()
    {
        // While notes are held a hidden view samples them as often as a shown one, so a short
        // arpeggiator step still reaches the trail.
        const bool notesHeld = trail.getLastNewest() >= 0;
        const bool fast = notesHeld || isShowing();

        if (fast == fastTick.has_value())
            return;

        if (fast)
            fastTick.emplace (16, [this] { timerCallback(); });
        else
            fastTick.reset();
    }

    juce::String ArpView::getEmptyTrailText() const
    {
        if (! trail.getNotes().empty())
            return {};

        // Uses the stored switch, not the live one, so the text changes together with the repaint
        // that the tick asks for.
        return arpOnShown ? "Hold a chord to start the pattern" : "Turn the arp on and hold a chord";
    }

    void ArpView::paint (juce::Graphics& g)
    {
        const auto w = (float) getWidth(), h = (float) getHeight();
        drawDisplayFrame (g, getLocalBounds().toFloat());

        if (trail.getNotes().empty())
        {
            g.setColour (colours::dim);
            drawSpacedText (g, getEmptyTrailText(), { 0.0f, 0.0f, w, h }, juce::Justification::centred, 11.0f, 0.2f, true);
            return;
        }

        paintSteps (g, { 14.0f, 16.0f, juce::jmax (w - 28.0f, 0.0f), juce::jmax (h - 32.0f, 0.0f) });
    }

    void ArpView::paintSteps (juce::Graphics& g, juce::Rectangle<float> plot) const
    {
        const auto& notes = trail.getNotes();
        const auto [lowest, highest] = std::minmax_element (notes.begin(), notes.end());
        // Dereferencing these needs at least one note; paint returns early on an empty trail.
        const int lo = *lowest, hi = *highest;

        // Two empty rows below the lowest note and two above the highest.
        const int numRows = hi - lo + 5;
        // The rows stretch to fill the plot. Notes 60 to 67 give 12 rows, with note 60 in the
        // third from the bottom and 67 in the third from the top.
        const float rowH = plot.getHeight() / (float) numRows;
        const float bottom = plot.getBottom();

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
        // Row r stands for note lo - 2 + r; the rows of black keys are shaded like a keyboard
        // turned on its side.
        for (int r = 0; r < numRows; ++r)
            if (juce::MidiMessage::isMidiNoteBlack (lo - 2 + r))
                g.fillRect (juce::Rectangle<float> (plot.getX(), bottom - (float) (r + 1) * rowH, plot.getWidth(), rowH));

        const float stepW = plot.getWidth() / stepsShown;
        const int n = (int) notes.size();
        juce::Rectangle<float> newestStep;

        for (int j = 0; j < n; ++j)
        {
            // The top edge lies 3 rows above the bottom for the lowest note: two empty rows and
            // its own. The 2 and 1 pixels taken off keep neighbouring steps apart.
            const juce::Rectangle<float> step (plot.getX() + (float) j * stepW,
                                               bottom - (float) (notes[(size_t) j] - lo + 3) * rowH,
                                               stepW - 2.0f, rowH - 1.0f);
            // Opacity follows age: the newest step gets 0.85, and the oldest of a full trail (1 -
            // 0.8 * 31 / 32) * 0.85, about 0.19.
            const float alpha = (1.0f - 0.8f * (float) (n - 1 - j) / stepsShown) * 0.85f;
            // The hue follows the slot instead, from cyan at the left edge to nearly magenta in
            // slot 31.
            g.setColour (withAlphaClamped (colours::cyan.interpolatedWith (colours::magenta, (float) j / stepsShown), alpha));
            g.fillRoundedRectangle (step, 2.0f);
            // After the loop this holds the last step, where the glow is centred.
            newestStep = step;
        }

        if (glowing)
        {
            const auto c = newestStep.getCentre();
            // The gradient fades out at a radius of 12, just at the rim of the 24 pixel circle it
            // fills.
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x8C), c,
                                                     juce::Colours::white.withAlpha ((juce::uint8) 0), c.translated (12.0f, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (24.0f, 24.0f).withCentre (c));
            g.setColour (juce::Colours::white);
            g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (c));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
            g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (c));
        }

        // The note names sit in the corners of the whole view, not of the plot. Middle C counts as
        // octave 4, so note 60 reads C4.
        const juce::Rectangle<float> labels (6.0f, 4.0f, juce::jmax ((float) getWidth() - 12.0f, 0.0f), juce::jmax ((float) getHeight() - 8.0f, 0.0f));
        g.setColour (colours::dim);
        g.setFont (mono (10.0f));
        g.drawText (juce::MidiMessage::getMidiNoteName (hi, true, true, 4), labels, juce::Justification::topLeft, false);
        g.drawText (juce::MidiMessage::getMidiNoteName (lo, true, true, 4), labels, juce::Justification::bottomLeft, false);
    }
}
