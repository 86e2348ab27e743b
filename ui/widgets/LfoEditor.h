#pragma once

#include "engine/EngineConstants.h"
#include "ui/widgets/LfoPointEdits.h"
#include "ui/widgets/ShowingTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

class TonvaleProcessor;

namespace ui
{
    /**
        The selected LFO's waveform with a running playhead from the published global phases.
        While the LFO's shape is Custom it edits the drawn points: a click adds a point, a drag
        moves it (snapped to 1/32 and 1/8 unless Alt is held), a drag on a curve circle bends its
        segment, a menu click removes an inner point. Otherwise a drag routes the LFO onto a knob.

        A drag sends its points to the processor at most once per 33 ms frame and once more at
        the release, since each send may wait for the running audio block.

        Only the playhead moves on every frame: the plot under it and the texts over it are
        painted into images once per look and copied, and a frame repaints the playhead's old
        and new pixels alone; the whole plot repaints when its look changes (the LFO, its
        shape, rate or points, the selection). Message thread.
    */
    class LfoEditor : public juce::Component,
                      public juce::SettableTooltipClient
    {
    public:
        /** Shows LFO 1 of processor; the 33 ms frame runs while the editor shows. */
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

        /** Sends a drag's waiting points, then repaints what changed: the whole plot when its
            look did, else the playhead where it moved by a pixel. */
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

        /** The rows the title and the hint are drawn in. */
        std::array<juce::Rectangle<int>, 2> textRows() const noexcept;

        /** Everything the editor shows but the playhead. */
        struct Look
        {
            int lfo = -1;
            int shape = -1;
            bool synced = false;
            float rate = 0.0f, division = 0.0f;
            std::array<float, tvl::kLfoTableSize> table {};   ///< the engine's custom table; zeros for a built-in shape
            std::uint64_t points = 0;                         ///< fingerprint of the handles drawn; 0 for a built-in shape
            int selectedPoint = -1, selectedSegment = -1;
            int width = 0, height = 0;

            bool operator== (const Look&) const = default;
        };

        /** The look as the parameters, the points and the selection give it now. */
        Look currentLook() const;

        /** The playhead's phase as published, limited to 0..1. */
        float playheadPhase() const noexcept;

        /** The pixels the playhead covers now. */
        juce::Rectangle<int> playheadBoxNow() const noexcept;

        /** Paints the two kept images anew when the look or the pixel scale changed. */
        void refreshLayers (const Look&, float scale);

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

        // The plot under the playhead (frame, grid, wave, handles) and the texts over it, in
        // physical pixels, for layersLook at layersScale.
        juce::Image plotLayer, textLayer;
        Look layersLook;
        float layersScale = 0.0f;

        // What the last frame showed.
        Look shownLook;
        juce::Rectangle<int> shownPlayhead;

        // The frames come in the wakes of the editor's other 33 ms displays. At a frame every
        // 16 ms the idle Mod page took twice the main-thread time of the Osc page (measured in
        // the running application: the playhead's strip blended through four layers and the
        // shared timer's extra wakes); a 2 Hz playhead still steps only 35 pixels a frame.
        ShowingTick tick { *this, 33, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoEditor)
    };
}
