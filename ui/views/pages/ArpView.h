#pragma once

#include "ui/views/pages/ArpTrail.h"
#include "ui/widgets/ShowingTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class TonvaleProcessor;

namespace ui
{
    /**
        The step view of the arpeggiator panel: a scrolling piano roll of the notes the
        synthesizer most recently started (keys, chord tones, arpeggiator steps), 32 steps wide,
        older steps fading from cyan toward magenta, the newest glowing while notes are held.

        Its 16 ms tick runs while the view shows: it feeds the trail from the processor's
        published held notes and repaints only when the picture changes: a new step, the glow
        going on or off, or the empty-trail hint following the arpeggiator switch. Message thread.
    */
    class ArpView : public juce::Component
    {
    public:
        /** An empty trail; the 16 ms tick runs while the view shows. */
        explicit ArpView (TonvaleProcessor& processor);

        void paint (juce::Graphics&) override;

        /** Takes the held notes into the trail and repaints if the picture changed. */
        void timerCallback();

        /** The trail as the last tick left it. */
        const ArpTrail& getTrail() const noexcept { return trail; }

        /** The hint drawn over an empty trail, which depends on the arpeggiator switch as the
            last tick saw it; empty once the trail has a step. */
        juce::String getEmptyTrailText() const;

    private:
        void paintSteps (juce::Graphics&, juce::Rectangle<float> plot) const;

        TonvaleProcessor& processor;
        std::atomic<float>& arpOn;
        ArpTrail trail;
        bool glowing = false;      // the newest step glows: notes were held at the last tick
        bool arpOnShown = false;   // the switch as the empty-trail hint shows it

        ShowingTick tick { *this, 16, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpView)
    };
}
