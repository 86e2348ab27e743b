#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class TonvaleProcessor;

/**
    Calls a save a few seconds after the processor's sound last changed: a parameter, a drawn
    LFO shape, a user table, the effect order, or a loaded or saved preset. Every change restarts
    the wait, so a knob being turned saves once, after it stops. Nothing runs while nothing
    changes: no timer is left running between changes. Message thread, except where noted.
*/
class StateAutosave : private juce::AudioProcessorListener,
                      private juce::ChangeListener,
                      private juce::AsyncUpdater,
                      private juce::Timer
{
public:
    /** The wait between the last change and the save, in the application. */
    static constexpr int kDelayMilliseconds = 2000;

    /** Starts following processor; save is called delayMilliseconds after each burst of
        changes. */
    StateAutosave (TonvaleProcessor& processor, int delayMilliseconds, std::function<void()> save);

    /** Stops following the processor; a save still waiting is dropped. */
    ~StateAutosave() override;

private:
    /** Any thread: passes the change to the message thread. */
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override;
    /** A change outside the parameters, as the processor tells its host. */
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    /** A preset or state was loaded, or a preset saved under a new name. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /** Restarts the wait. */
    void handleAsyncUpdate() override;
    /** The wait is over: saves, and stops until the next change. */
    void timerCallback() override;

    TonvaleProcessor& processor;
    const int delayMilliseconds;
    const std::function<void()> save;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateAutosave)
};
