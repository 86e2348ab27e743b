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
        The response of voice filter 0 or 1 as a glowing curve over a log-frequency grid, drawn
        from the filter's own analytic model so it shows without audio running, with a handle
        at cutoff and resonance that a drag moves.

        A band shows how far the modulation routings move the cutoff. A press and the drag that
        follows are one change gesture on cutoff and one on resonance. The 33 ms tick runs while
        the display shows and repaints only when one of the filter's parameters or the routings to
        its cutoff changed. Message thread.
    */
    class FilterDisplay : public juce::Component
    {
    public:
        /** Shows filter (0 or 1) of processor; sets the crosshair cursor. */
        FilterDisplay (TonvaleProcessor& processor, int filter);
        ~FilterDisplay() override;

        /** The model's linear magnitude at hz; see filterMagnitude. */
        static float magnitude (tvl::FilterType type, float hz, float cutoff, float resonance, float mix) noexcept
        {
            return filterMagnitude (type, hz, cutoff, resonance, mix);
        }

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

        float value (int member) const noexcept { return values[(size_t) member]->load (std::memory_order_relaxed); }

        TonvaleProcessor& processor;
        const int filter;
        std::array<std::atomic<float>*, tvl::FilterParam::count> values {};   // on ... mix, plain
        juce::RangedAudioParameter* cutoffParameter = nullptr;
        juce::RangedAudioParameter* resonanceParameter = nullptr;
        bool dragging = false;
        // What the last tick saw.
        std::array<float, tvl::FilterParam::count> shownValues {};
        ModRoutings routings;
        float shownModulation = 0.0f;
        int shownRoutes = 0;

        ShowingTick tick { *this, 33, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplay)
    };
}
