#pragma once

#include "ui/views/pages/ArpTrail.h"
#include "ui/widgets/SharedTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <optional>

class TonvaleProcessor;

namespace ui
{
    /**
        The step view of the arpeggiator panel: a scrolling piano roll of the notes the
        synthesizer most recently started (keys, chord tones, arpeggiator steps), 32 steps wide,
        older steps fading from cyan toward magenta, the newest glowing while notes are held.

        Its tick runs for the view's whole life, so the trail also records the notes played
        while the page is hidden: every 16 ms while the view shows or notes are held, otherwise
        in the wakes of the editor's 33 ms displays, which costs the shared timer no wake of its
        own. It feeds the trail from the processor's published held notes and repaints only when
        the picture changes: a new step, the glow going on or off, or the empty-trail hint
        following the arpeggiator switch. Message thread.
    */
    class ArpView : public juce::Component
    {
    public:
        /** An empty trail; the tick runs from here on. */
        explicit ArpView (TonvaleProcessor& processor);

        void paint (juce::Graphics&) override;

        /** Takes the held notes into the trail and repaints if the picture changed. */
        void timerCallback();

        /** Whether the 16 ms tick runs now: while the view showed or notes were held at the
            last tick. */
        bool isTickingFast() const noexcept { return fastTick.has_value(); }

        /** The trail as the last tick left it. */
        const ArpTrail& getTrail() const noexcept { return trail; }

        /** The hint drawn over an empty trail, which depends on the arpeggiator switch as the
            last tick saw it; empty once the trail has a step. */
        juce::String getEmptyTrailText() const;

    private:
        /** The slow tick: takes the held notes itself while the fast tick sleeps, and wakes it
            or puts it to sleep. */
        void watchTimerCallback();
        void followFastTick();
        void paintSteps (juce::Graphics&, juce::Rectangle<float> plot) const;

        TonvaleProcessor& processor;
        std::atomic<float>& arpOn;
        ArpTrail trail;
        bool glowing = false;      // the newest step glows: notes were held at the last tick
        bool arpOnShown = false;   // the switch as the empty-trail hint shows it

        std::optional<SharedTick> fastTick;   // every 16 ms, asleep while hidden with nothing held
        SharedTick watchTick { 33, [this] { watchTimerCallback(); } };   // last, so it starts on a whole view

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpView)
    };
}
