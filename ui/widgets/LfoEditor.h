#pragma once

#include "ui/widgets/LfoPointEdits.h"
#include "ui/widgets/ShowingTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

class TonvaleProcessor;

namespace ui
{
    /**
        The selected LFO's waveform with a running playhead from the published global phases.
        While the LFO's shape is Custom it edits the drawn points: a click adds a point, a drag
        moves it (snapped to 1/32 and 1/8 unless Alt is held), a drag on a curve circle bends its
        segment, a menu click removes an inner point. Otherwise a drag routes the LFO onto a knob.

        A drag sends its points to the processor at most once per 16 ms frame and once more at
        the release, since each send may wait for the running audio block. Message thread.
    */
    class LfoEditor : public juce::Component,
                      public juce::SettableTooltipClient
    {
    public:
        /** Shows LFO 1 of processor; the 16 ms frame runs while the editor shows. */
        explicit LfoEditor (TonvaleProcessor& processor);

        /** Shows LFO newLfo (0..7); a drag in progress sends its points first. */
        void setLfo (int newLfo);
        /** The LFO shown, 0..7. */
        int getLfo() const noexcept { return lfo; }

        /** The shown LFO's value at phase t (0..1) by its current shape; the custom shape reads
            the engine's table. */
        float value (float t) const noexcept;

        /** The point being dragged, -1 for none. */
        int getSelectedPoint() const noexcept { return selectedPoint; }
        /** The point whose segment's curve is being dragged, -1 for none. */
        int getSelectedSegment() const noexcept { return selectedSegment; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** Sends a drag's waiting points, then repaints so the playhead runs. */
        void timerCallback();

    private:
        /** The shown LFO's parameters, looked up once. */
        struct LfoValues
        {
            std::atomic<float>* shape;
            std::atomic<float>* rate;
            std::atomic<float>* sync;
            std::atomic<float>* division;
        };

        bool isCustom() const noexcept;
        LfoPlot plot() const noexcept;
        const lfoedit::Points& shownPoints() const noexcept;
        void sendDraft();
        void paintGrid (juce::Graphics&, const LfoPlot&) const;
        void paintWave (juce::Graphics&, const LfoPlot&) const;
        void paintHandles (juce::Graphics&, const LfoPlot&) const;
        void paintPlayhead (juce::Graphics&, const LfoPlot&) const;
        void paintTexts (juce::Graphics&) const;

        TonvaleProcessor& processor;
        int lfo = 0;
        int selectedPoint = -1;
        int selectedSegment = -1;
        float lastY = 0.0f;
        std::array<LfoValues, 8> values;
        lfoedit::Points draft;      // the points under a drag, ahead of the processor's copy
        bool draftWaiting = false;  // draft holds an edit not yet sent

        ShowingTick tick { *this, 16, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoEditor)
    };
}
