#pragma once

#include "params/ParamBlocks.h"
#include "ui/widgets/FilterResponse.h"
#include "ui/widgets/ModRoutings.h"
#include "ui/widgets/ShowingTick.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class TonvaleProcessor;

namespace ui
{
    /**
        The response of voice filter 0 or 1 as a glowing curve over a log-frequency grid, worked
        out from the engine filter's own design at the rate the processor runs at (48 kHz before
        it has run), so it shows without audio running, with a handle at cutoff and resonance that
        a drag moves.

        A band shows how far the modulation routings move the cutoff. A press and the drag that
        follows are one change gesture on cutoff and one on resonance. The 33 ms tick runs while
        the display shows and repaints only when one of the filter's parameters, the routings to
        its cutoff or the processor's rate changed. Message thread.
    */
    class FilterDisplay : public juce::Component
    {
    public:
        /** Shows filter (0 or 1) of processor; sets the crosshair cursor. */
        FilterDisplay (TonvaleProcessor& processor, int filter);
        ~FilterDisplay() override;

        /** True between a press and its release. */
        bool isDragging() const noexcept { return dragging; }

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        void timerCallback();

        /** The summed amount of the routings to the cutoff; count receives their number. */
        float cutoffModulation (int& count) const;

        /** The curve the parameters and the processor's rate give now. */
        FilterCurve currentCurve() const noexcept;

        /** The rate the processor runs at, or the one it most likely will before it has run. */
        float sampleRate() const noexcept;

        float value (int member) const noexcept { return values[(size_t) member]->load (std::memory_order_relaxed); }

        TonvaleProcessor& processor;
        const int filter;
        std::array<std::atomic<float>*, tvl::FilterParam::count> values {};   // on ... mix, plain
        juce::RangedAudioParameter* cutoffParameter = nullptr;
        juce::RangedAudioParameter* resonanceParameter = nullptr;
        bool dragging = false;
        // What the last tick saw.
        std::array<float, tvl::FilterParam::count> shownValues {};
        float shownSampleRate = 0.0f;
        ModRoutings routings;
        float shownModulation = 0.0f;
        int shownRoutes = 0;

        ShowingTick tick { *this, 33, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplay)
    };
}
