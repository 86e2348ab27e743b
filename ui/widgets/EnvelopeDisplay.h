#pragma once

#include "ui/widgets/EnvelopeGeometry.h"
#include "ui/widgets/ShowingTick.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

class TonvaleProcessor;

namespace ui
{
    /**
        One envelope drawn as its attack, decay, sustain and release, reshaped by dragging the
        three handles (attack peak, decay end with the sustain level, release end) and, dragged
        anywhere else, a modulation source. It keeps no envelope data: it reads the parameters
        when it draws and writes them through change gestures, one gesture per press, so knobs,
        undo and the engine follow every edit. Message thread.
    */
    class EnvelopeDisplay : public juce::Component,
                            public juce::SettableTooltipClient
    {
    public:
        /** The display of envelope envIndex (0..3) of processor; starts its 33 ms check. */
        EnvelopeDisplay (TonvaleProcessor& processor, int envIndex);
        ~EnvelopeDisplay() override;

        /** The five corners of the current shape in local coordinates (EnvelopeGeometry). */
        std::array<juce::Point<float>, 5> points() const noexcept;

        /** The handle being dragged (EnvelopeHandle), noHandle when none. */
        int getDragHandle() const noexcept { return dragHandle; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** Repaints when the envelope's parameters changed elsewhere (knobs, presets, undo). */
        void timerCallback();

    private:
        enum Field { attack, decay, sustain, release, curve, numFields };

        EnvelopeTimes times() const noexcept;
        EnvelopeGeometry geometry() const noexcept;
        float raw (Field field) const noexcept;
        void set (Field field, float plain);
        void forEachDragged (const std::function<void (juce::RangedAudioParameter&)>& action);
        juce::Path shapePath() const;

        TonvaleProcessor& processor;
        const int env;
        int dragHandle = noHandle;
        float lastSignature = -1.0f;
        std::array<std::atomic<float>*, numFields> rawValues {};
        std::array<juce::RangedAudioParameter*, numFields> parameters {};

        ShowingTick tick { *this, 33, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeDisplay)
    };
}
