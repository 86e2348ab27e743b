#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ui
{
    /**
        Hands every parameter change still waiting in the tree's own timer to the undo manager
        the moment any mouse button is released anywhere in the program.

        The tree records changes late (its timer slows to 500 ms while idle), so without this a
        drag's last changes could land after the main view's tick has cut the undo history,
        splitting one gesture into two undo steps. Flushing on release keeps the tick itself free
        of allocation. Message thread.
    */
    class GestureEndFlush : private juce::MouseListener
    {
    public:
        /** Starts listening to the mouse of the whole desktop. */
        explicit GestureEndFlush (juce::AudioProcessorValueTreeState& apvts);
        ~GestureEndFlush() override;

    private:
        void mouseUp (const juce::MouseEvent&) override;

        juce::AudioProcessorValueTreeState& apvts;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureEndFlush)
    };
}
